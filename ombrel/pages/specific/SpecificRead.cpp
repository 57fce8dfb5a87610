/*
 * Decides, without widgets, how the Specific page treats a device model. A model goes to the
 * temperature, temperature-relay or pressure reader by its type code and revision variants. For
 * pressure models it builds a read plan, and PressureReadCommands turns that plan into the order
 * of commands sent. It also adjusts the page's lists per model and decodes protection bytes,
 * keypad digits and detailed-status bits for display. The functions share no state: each takes the
 * caller's SpecificModel or raw values, and PrepareSpecificLists relies on SpecificReaderOf to
 * stop early outside the pressure group.
 */
#include "SpecificRead.h"

#include "hart/HARTErrors.h"

namespace ombrel {

namespace {

bool IsPressureType(const SpecificModel& m) {
    // 0xE0E7 is a pressure type only in variants 2 and 3. The other listed types count in any
    // revision.
    if (m.type == kTypeE0E7)
        return m.Variant2() || m.Variant3();
    return IsOneOf(m.type,
                   {kTypeE0CA, kTypeE0CB, kTypeE0E8, kTypeE1F1, kTypeE1F2, kTypeE330, kTypeF962});
}

} // namespace

SpecificReader SpecificReaderOf(const SpecificModel& model) {
    if (IsOneOf(model.type, {kTypeE199, kTypeE19A, kTypeE19B, kTypeE30E, kTypeE319, kTypeF95F}))
        return SpecificReader::Temperature;
    if (model.type == kTypeE30D)
        return SpecificReader::TemperatureRelay;
    if (IsPressureType(model))
        return SpecificReader::Pressure;
    // A type in no group gets None, for which the write button writes nothing.
    return SpecificReader::None;
}

bool IsLumqTemperatureType(uint32_t type) {
    return type == kTypeE30E || type == kTypeF95F;
}

bool InputTypeHasSqrtRelation(uint8_t inputType) {
    // For example, 0 to 5 and 9 give true, while 6, 7, 8 and anything above 9 give false.
    return inputType <= 5 || inputType == 9;
}

// ------------------------------------------------------ pressure reader

PressureReadPlan PlanPressureRead(const SpecificModel& m) {
    PressureReadPlan plan;
    const bool e330 = m.type == kTypeE330;
    const bool f962 = m.type == kTypeF962;
    const bool v13 = m.Variant1Or3();
    const bool e0caRev1 = m.type == kTypeE0CA && m.revisions.hardware == 1;

    // 0xE330 reads its current output with the LUMQ command unless its output is a voltage output.
    // 0xF962 reads none, and every other pressure type reads the standard one.
    if (e330)
        plan.currentOutput = m.voltageOutput ? CurrentOutputRead::None : CurrentOutputRead::Lumq;
    else if (!f962)
        plan.currentOutput = CurrentOutputRead::Standard;
    plan.hold = e330 || v13;
    plan.sqrtRelation = !e330 && !f962;
    if (IsOneOf(m.type, {kTypeE0CB, kTypeE0E7, kTypeE0E8, kTypeE1F2, kTypeE330}))
        plan.indication = v13 ? IndicationRead::Orn58t : IndicationRead::Standard;
    plan.protectState = e330 || v13;
    // 0xE330 reads offset scale through assigned variables. 0xF962 and 0xE0CA of hardware revision
    // 1 read none.
    if (e330)
        plan.offsetScale = OffsetScaleRead::AssignedVariables;
    else if (!f962 && !e0caRev1)
        plan.offsetScale = OffsetScaleRead::Variables0123;
    plan.reedSwitchLock = f962;
    // 0xF962 comes first, then 0xE330, then variant 1 or 3; any other model keeps the standard
    // protection.
    if (f962)
        plan.protection = ProtectionRead::DetailedStatus;
    else if (e330)
        plan.protection = ProtectionRead::Lumq;
    else if (v13)
        plan.protection = ProtectionRead::Orn58t;
    plan.currentOutputOffset = m.type == kTypeE0CB || m.Variant3();
    return plan;
}

// For example, standard current output, square-root relation, Variables0123 and standard
// protection give 128, 130, 145, 9, 134.
std::vector<int> PressureReadCommands(const PressureReadPlan& plan) {
    std::vector<int> out;
    if (plan.currentOutput != CurrentOutputRead::None)
        out.push_back(128);
    if (plan.hold)
        out.push_back(174);
    if (plan.sqrtRelation)
        out.push_back(130);
    if (plan.indication != IndicationRead::None)
        out.push_back(132);
    if (plan.protectState)
        out.push_back(15);
    if (plan.offsetScale == OffsetScaleRead::Variables0123)
        out.insert(out.end(), {145, 9});
    else if (plan.offsetScale == OffsetScaleRead::AssignedVariables)
        out.insert(out.end(), {145, 50, 9});
    if (plan.reedSwitchLock)
        out.push_back(192);
    // Every plan ends its protection read with 134, or 194 for the detailed status, so the list is
    // never empty.
    out.push_back(plan.protection == ProtectionRead::DetailedStatus ? 194 : 134);
    if (plan.currentOutputOffset)
        out.push_back(147);
    return out;
}

bool IsNotImplementedAnswer(uint32_t lastErrorCode, uint32_t responseCode) {
    // For example, code 0x40 gives true. 0xC0 gives false because bit 0x80 is set, and 0x140 gives
    // false because it is above 0xFF.
    return lastErrorCode == HART_ERR_DEVICE_RESPONSE && responseCode <= 0xFF &&
           (responseCode & 0x40) != 0 && (responseCode & 0x80) == 0;
}

// -------------------------------------------------------------- lists

void PrepareSpecificLists(const SpecificModel& m, const SpecificListTexts& texts,
                          SpecificLists& lists) {
    // Replaces the output list with codes 1 and 3; 0xE330 keeps its list untouched here.
    if (m.type != kTypeE330)
        lists.outputTypes = {texts.outputTypes[1], texts.outputTypes[3]};
    if (SpecificReaderOf(m) != SpecificReader::Pressure)
        return;

    const bool v1 = m.Variant1();
    const bool v2 = m.Variant2();
    // Codes 0 and 2 are appended after 1 and 3, giving the order 1, 3, 0, 2.
    if ((m.type == kTypeE0CB && m.revisions.hardware != 2 && !v1) || v2)
        lists.outputTypes << texts.outputTypes[0] << texts.outputTypes[2];

    const bool doubleLevel =
        (m.type == kTypeE0CB && !v1) || (m.type == kTypeE0CA && m.revisions.hardware != 1) ||
        ((m.type == kTypeE1F1 || m.type == kTypeE1F2) && m.revisions.software >= 14);
    // The last-entry check keeps a repeated read from appending the double error level twice.
    if (doubleLevel &&
        (lists.errorLevels.isEmpty() || lists.errorLevels.back() != texts.doubleErrorLevel))
        lists.errorLevels << texts.doubleErrorLevel;

    if (v2 || m.type == kTypeE0E8) {
        // A four-entry list gains "4" as its fifth entry. For the other listed types, a fifth
        // entry is removed; lists already at the wanted size stay unchanged.
        if (lists.decimals.size() < 5)
            lists.decimals << "4";
    } else if (IsOneOf(m.type, {kTypeE0CA, kTypeE1F1, kTypeE1F2, kTypeE330, kTypeF962})) {
        if (lists.decimals.size() >= 5)
            lists.decimals.removeAt(4);
    }

    const auto& modes = texts.indicationModes;
    // 0xE330 and types not listed keep their indication list as it was.
    if (m.type == kTypeE0CB || m.type == kTypeE0E7 || m.type == kTypeE0E8)
        lists.indicationModes = {modes[0], modes[1], modes[2]};
    else if (IsOneOf(m.type, {kTypeE0CA, kTypeE1F1, kTypeE1F2, kTypeF962}))
        lists.indicationModes = {modes[0], modes[1]};
}

QStringList OutputTypesOfKind(uint8_t kind, const SpecificListTexts& texts) {
    if (kind == 1)
        return {texts.outputTypes[1], texts.outputTypes[3]};
    if (kind == 0)
        return QStringList(texts.outputTypes.begin(), texts.outputTypes.end());
    return {};
}

// --------------------------------------------------------- protection

std::array<uint8_t, 4> KeypadDigits(uint16_t value) {
    // For example, 12345 gives 2, 3, 4, 5.
    return {static_cast<uint8_t>(value / 1000 % 10), static_cast<uint8_t>(value / 100 % 10),
            static_cast<uint8_t>(value / 10 % 10), static_cast<uint8_t>(value % 10)};
}

uint16_t KeypadValue(const std::array<uint8_t, 4>& d) {
    uint16_t value = 0;
    for (uint8_t digit : d)
        value = static_cast<uint16_t>(value * 10 + digit);
    return value;
}

bool IsSingleDigit(const std::string& text) {
    // "10" and an empty text give false.
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9';
}

ProtectionShown DecodeProtection(const SpecificModel& m, const S_ParamProtection& standard,
                                 const S_ParamProtectionORN58T& orn58t, uint8_t lumqButton) {
    ProtectionShown shown;
    // 0xF962 shows nothing from command 134: every field stays empty.
    if (m.type == kTypeF962)
        return shown;
    if (m.type == kTypeE330) {
        shown.buttonAccess = lumqButton;
        return shown;
    }
    if (m.Variant1Or3()) {
        shown.reedAccess = orn58t.reedAccess;
        shown.buttonAccess = orn58t.buttonAccess;
        return shown;
    }
    // A copy: the record is packed.
    const uint16_t number = standard.keypadPassword;
    const bool keypad = m.type == kTypeE0CB || m.Variant2() || m.type == kTypeE0E8;
    if (keypad)
        shown.digits = KeypadDigits(number);
    // On 0xE0CA of hardware revision 1, the password field carries the write-protection list item.
    if (m.type == kTypeE0CA && m.revisions.hardware == 1)
        shown.writeProtection = number;
    if (m.type == kTypeE0CB) {
        // 0xE0CB packs reed access in bit 0 and button access above it. For example, access 0x05
        // gives reed 1 and button 2.
        shown.reedAccess = standard.access & 0x01;
        shown.buttonAccess = standard.access >> 1;
    } else {
        shown.reedAccess = standard.access;
    }
    return shown;
}

// ------------------------------------------------------ detailed status

const std::array<DetailedStatusLamp, 12> kDetailedStatusLamps = {{
    {"TShpPressureLowerLimitADC", "Давление за нижней границей АЦП"},
    {"TShpPressureUpperLimitADC", "Давление за верхней границей АЦП"},
    {"TShpTempLowerLimitADC", "Температура за нижней границей АЦП"},
    {"TShpTempUpperLimitADC", "Температура за верхней границей АЦП"},
    {"TShpPressureLowerLimitRange", "Давление за нижней границей диапазона"},
    {"TShpPressureUpperLimitRange", "Давление за верхней границей диапазона"},
    {"TShpTempLowerLimitRange", "Температура за нижней границей диапазона"},
    {"TShpTempUpperLimitRange", "Температура за верхней границей диапазона"},
    {"TShpSettingsCorrupted", "Настройки повреждены"},
    {"TShpCurrentFixed", "Ток зафиксирован"},
    {"TShpSaturationCurrent", "Ток в насыщении"},
    {"TShpFactorySettingsCorrupted", "Заводские настройки повреждены"},
}};

// byte1 bits 0 to 7 light lamps 0 to 7, and byte0 bits 0 to 3 light lamps 8 to 11; byte0's upper
// four bits are ignored. For example, byte0 0x02 and byte1 0x01 light TShpPressureLowerLimitADC
// and TShpCurrentFixed.
std::array<bool, 12> DetailedStatusLamps(uint8_t byte0, uint8_t byte1) {
    std::array<bool, 12> lit{};
    for (int bit = 0; bit < 8; ++bit)
        lit[bit] = (byte1 >> bit) & 1;
    for (int bit = 0; bit < 4; ++bit)
        lit[8 + bit] = (byte0 >> bit) & 1;
    return lit;
}

} // namespace ombrel
