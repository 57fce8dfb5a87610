/*
 * Turns a device description and the bytes of its command-48 reply into an
 * AdditionalStatusDisplay, driven by tables. SetLayout first picks the page and the hidden lamps
 * from the device type alone. DecodeAdditionalStatus then checks the restart bit, walks
 * kStandardBits over bytes 6 and 8, walks kDeviceBits over bytes 1 and 2 in the column of the
 * device's group, and copies byte 0 into the relay lamps for kTypeE30D. Every read is gated by how
 * many bytes were sent, so a short reply lights fewer lamps instead of reading stale buffer bytes.
 */
#include "AdditionalStatusDecode.h"

#include "DevicePredicates.h"

#include <algorithm>

namespace ombrel {

// Indexed by AdditionalLamp, so an entry's position must match its enumerator; moving a row
// without moving the enumerator swaps names and texts between lamps.
const std::array<AdditionalLampInfo, kAdditionalLampCount> kAdditionalLamps = {{
    {"DeviceVariableAlert", "Выход за диапазон одной из переменных прибора."},
    {"CriticalPowerFailure", "Пропадало питание."},
    {"MaintenanceRequired", "Прибор требует поверки или обслуживания."},
    {"SimulationActive",
     "Прибор в режиме симуляции. Выход прибора не связан с измеряемой величиной."},
    {"NonVolatileMemoryDefect", "ПЗУ прибора содержит ошибки."},
    {"VolatileMemoryDefect", "ОЗУ прибора содержит ошибки."},
    {"WatchdogResetExecuted", "Сработал сторожевой таймер - прибор перезагружен."},
    {"VoltageConditionsOutofRange", "Напряжение питания прибора вне допустимого диапозона."},
    {"EnvironmentalConditionsOutofRange", "Температура прибора вне допустимого диапозона."},
    {"ElectronicDefect", "Дефект электронного блока прибора."},
    {"DeviceConfigLocked", "Включен режим защиты от записи."},
    {"PowFail", "Напряжение питания ниже минимально допустимого."},
    {"RAM", "Испорчены параметры."},
    {"System", "Системная ошибка."},
    {"NotReady", "Данные не готовы."},
    {"CUT_K1_K2", "Обрыв между клеммами К1 и К2."},
    {"CUT_K1_K3", "Обрыв между клеммами К1 и К3."},
    {"CUT_K3_K4", "Обрыв между клеммами К3 и К4."},
    {"COMP_ERR", "Испорчен компенсатор."},
    {"Trim", "Подстройка измеренного значения."},
    {"ADCError", "Ошибка АЦП"},
    {"CurrentNotStable", "Выходной ток не стабилен"},
    {"SensorBreak", "Неисправность сенсора"},
    {"P_Range_Overrange", "P: зарегистрирован выход за диапазон преобразования"},
    {"P_Limits_Overrange", "P: зарегистрирован выход за пределы сенсора "},
    {"Tsens_Limits_Overrange", "T сенсора: зарегистрирован выход за пределы сенсора"},
    {"Tdev_Limits_Overrange", "T прибора: зарегистрирован выход за пределы"},
}};

// Entry n takes bit n of byte 0 through relayLit[n], so this array and relayLit must keep the same
// length of five.
const std::array<const char*, 5> kMonitorRelay1Lamps = {"TshpRelaySet1", "TshpRelaySetWithDelay1",
                                                        "TshpRelayErr1", "TshpRelayOn1",
                                                        "TshpRelayDelayTimer1"};

namespace {

// Marks a DeviceCell whose group has no lamp for that bit; the decode loop skips such cells.
constexpr int kNone = -1;
constexpr LampLight R = LampLight::Red;
constexpr LampLight Y = LampLight::Yellow;

// Bytes 6 and 8 (left column): the lamp and whether group P and the others
// show the bit.
struct StandardBit {
    uint8_t byte;
    uint8_t mask;
    AdditionalLamp lamp;
    LampLight lit;
    bool groupP;
    bool others;
};
// Each row is filtered by the device's column: byte 8 bit 0x80 lights DeviceConfigLocked only in
// group P (groupP true, others false), while byte 6 bit 0x01 lights MaintenanceRequired only
// outside it.
constexpr StandardBit kStandardBits[] = {
    {6, 0x01, MaintenanceRequired, R, false, true},
    {6, 0x02, DeviceVariableAlert, R, true, true},
    {6, 0x04, CriticalPowerFailure, R, false, true},
    {8, 0x01, SimulationActive, Y, true, true},
    {8, 0x02, NonVolatileMemoryDefect, R, true, true},
    {8, 0x04, VolatileMemoryDefect, R, true, true},
    {8, 0x08, WatchdogResetExecuted, R, true, true},
    {8, 0x10, VoltageConditionsOutofRange, R, true, true},
    {8, 0x20, EnvironmentalConditionsOutofRange, R, false, true},
    {8, 0x40, ElectronicDefect, R, false, true},
    {8, 0x80, DeviceConfigLocked, R, true, false},
};

// Bytes 1 and 2 (device page), one column per device group.
enum DeviceGroup { kOthers, kRelayFamily, kE330, kRevisionVariant, kGroupCount };
struct DeviceCell {
    int lamp;
    LampLight lit;
};
struct DeviceBit {
    uint8_t byte;
    uint8_t mask;
    DeviceCell cells[kGroupCount];
};
constexpr DeviceCell None{kNone, LampLight::Off};
// cells is indexed by DeviceGroup. For example, byte 1 bit 0x02 lights RAM for kOthers but
// ADCError for the three other groups, and byte 2 bit 0x01 lights Trim only for kOthers.
constexpr DeviceBit kDeviceBits[] = {
    {1, 0x01, {{PowFail, R}, None, None, {CurrentNotStable, R}}},
    {1, 0x02, {{RAM, R}, {ADCError, R}, {ADCError, R}, {ADCError, R}}},
    {1, 0x04, {{System, R}, {NotReady, R}, {NotReady, R}, {SensorBreak, R}}},
    {1, 0x08, {{NotReady, R}, {CUT_K1_K2, R}, None, {P_Range_Overrange, R}}},
    {1, 0x10, {{CUT_K1_K2, R}, {CUT_K1_K3, R}, None, {P_Limits_Overrange, R}}},
    {1, 0x20, {{CUT_K1_K3, R}, {CUT_K3_K4, R}, None, {NotReady, R}}},
    {1, 0x40, {{CUT_K3_K4, R}, {COMP_ERR, R}, None, {Tsens_Limits_Overrange, Y}}},
    {1, 0x80, {{COMP_ERR, R}, {Trim, Y}, None, {Tdev_Limits_Overrange, Y}}},
    {2, 0x01, {{Trim, R}, None, None, None}},
};

bool IsRevisionVariantDevice(const AdditionalStatusDevice& d) {
    return (d.type == kTypeE0CB && d.variant1) || (d.type == kTypeE0E7 && d.variant3);
}

// A kTypeE0CB or kTypeE0E7 that lacks the matching variant flag falls through to kOthers.
DeviceGroup GroupOf(const AdditionalStatusDevice& d) {
    switch (d.type) {
    case kTypeE30D:
    case kTypeE30E:
    case kTypeF95F:
        return kRelayFamily;
    case kTypeE330:
        return kE330;
    default:
        return IsRevisionVariantDevice(d) ? kRevisionVariant : kOthers;
    }
}

// kTypeE30D is in the relay family for bytes 1 and 2 but not in group P, so its standard bits use
// the others column.
bool InGroupP(const AdditionalStatusDevice& d) {
    return d.type == kTypeE30E || d.type == kTypeF95F || d.type == kTypeE330 ||
           IsRevisionVariantDevice(d);
}

// visible starts all true, and only kTypeE330 and the kTypeE0CB/kTypeE0E7 case hide lamps. Any
// type not handled here gets the Empty page with every lamp still marked visible.
void SetLayout(const AdditionalStatusDevice& d, AdditionalStatusDisplay& out) {
    out.visible.fill(true);
    auto hide = [&](std::initializer_list<AdditionalLamp> lamps) {
        for (AdditionalLamp l : lamps)
            out.visible[l] = false;
    };
    switch (d.type) {
    case kTypeE199:
    case kTypeE19A:
    case kTypeE19B:
    case kTypeE30D:
    case kTypeE30E:
    case kTypeE319:
    case kTypeF95F:
        out.page = AdditionalStatusPage::Device;
        return;
    case kTypeE330:
        out.page = AdditionalStatusPage::Device;
        hide({MaintenanceRequired, CriticalPowerFailure, ElectronicDefect, PowFail, RAM, System,
              CUT_K1_K2, CUT_K1_K3, CUT_K3_K4, COMP_ERR, Trim});
        return;
    default:
        break;
    }
    // Every kTypeE0CB takes the device page, but only with variant1 does GroupOf map it to
    // kRevisionVariant; without it, its bytes 1 and 2 use the kOthers column.
    if (d.type == kTypeE0CB || (d.type == kTypeE0E7 && d.variant3)) {
        out.page = AdditionalStatusPage::Device;
        hide({CUT_K1_K2, CUT_K1_K3, CUT_K3_K4, COMP_ERR, Trim});
        return;
    }
    out.page = AdditionalStatusPage::Empty;
}

} // namespace

bool IsRestartCheckDevice(const AdditionalStatusDevice& device) {
    return (device.type == kTypeE0E7 && device.variant2) || device.type == kTypeE0E8;
}

AdditionalStatusDisplay DecodeAdditionalStatus(const AdditionalStatusDevice& device,
                                               std::span<const uint8_t> bytes, uint32_t length) {
    AdditionalStatusDisplay out;
    SetLayout(device, out);

    // Only the bytes the device sent; never past the buffer.
    const std::size_t count = std::min<std::size_t>(length, bytes.size());
    auto sent = [&](std::size_t index) { return index < count; };

    // The early return leaves light all Off and anyLampLit false, but page and visible are already
    // set by SetLayout.
    if (IsRestartCheckDevice(device) && sent(0) && (bytes[0] & 0x01)) {
        out.restartRequired = true;
        return out;
    }

    const bool groupP = InGroupP(device);
    for (const StandardBit& b : kStandardBits) {
        // A bit counts only when its byte was sent, the mask bit is set, and the row allows the
        // device's column.
        if (!sent(b.byte) || !(bytes[b.byte] & b.mask) || !(groupP ? b.groupP : b.others))
            continue;
        out.light[b.lamp] = b.lit;
        out.anyLampLit = true;
    }
    // Bytes 1 and 2 are shown together, once both were sent.
    if (sent(2)) {
        // sent(2) means at least three bytes arrived, which makes both byte 1 and byte 2 readable
        // in the loop below.
        const DeviceGroup group = GroupOf(device);
        for (const DeviceBit& b : kDeviceBits) {
            const DeviceCell& cell = b.cells[group];
            if (cell.lamp == kNone || !(bytes[b.byte] & b.mask))
                continue;
            out.light[static_cast<std::size_t>(cell.lamp)] = cell.lit;
            out.anyLampLit = true;
        }
    }
    // Bit n of byte 0 goes to relayLit[n]; for example, byte 0 = 0x05 sets entries 0 and 2 and
    // clears the other three.
    if (device.type == kTypeE30D && sent(0)) {
        out.relayLamps = true;
        for (std::size_t n = 0; n < out.relayLit.size(); ++n)
            out.relayLit[n] = (bytes[0] >> n) & 0x01;
    }
    return out;
}

} // namespace ombrel
