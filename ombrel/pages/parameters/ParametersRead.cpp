/*
 * Pure helpers for the Parameters page's device read. They choose which command carries the
 * variable units, count the variables in a command-3 answer, and map a temperature transmitter's
 * input type, characteristic and R0 to a sensor code. They also turn raw bytes into the serial
 * number and Rc0, and copy read values into the coefficient-write block. None of them keeps state;
 * each works only on its arguments.
 */
#include "ParametersRead.h"

#include <cmath>
#include <cstring>

namespace ombrel {

VariablesCommand VariablesCommandFor(uint32_t type, uint8_t hartRevision) {
    // Revision 6 and above takes command 9 unless the type is F962; revision 5 takes it only for
    // E330. F962 at revision 7 falls through to None, because the second test also excludes it.
    // E330 at revision 4 also gets None.
    if ((hartRevision >= 6 && type != kTypeF962) || (hartRevision == 5 && type == kTypeE330))
        return VariablesCommand::DeviceVariables;
    if (type != kTypeE330 && type != kTypeF962)
        return VariablesCommand::DynamicVariables;
    return VariablesCommand::None;
}

// The thresholds are 4 + 5·n bytes: 24 means four variables, 19 three, 14 two. For example, 18
// bytes reports 2. Anything shorter, including 0, still reports 1.
int DynamicVariablesReported(uint32_t dataLength) {
    if (dataLength >= 24)
        return 4;
    if (dataLength >= 19)
        return 3;
    if (dataLength >= 14)
        return 2;
    return 1;
}

std::optional<uint8_t> DeriveCurrentSensorCode(int8_t input, uint8_t characteristic, float r0,
                                               uint8_t userSensorClass, uint8_t userSensorCode) {
    // When a resistance input has no characteristic, it gets code 21 instead of a table pair.
    constexpr uint8_t kNone = 12;
    if (input == 7 || input == 8) {
        // Resistance thermometers: the pair of codes of the characteristic,
        // the first for R0 near 100 ohm, the second for R0 near 50 ohm.
        uint8_t pair = 0;
        switch (characteristic) {
        case 2:
            pair = 0;
            break;
        case 3:
            pair = 2;
            break;
        case 0:
            pair = 4;
            break;
        case 1:
            pair = 6;
            break;
        case kNone:
            return 21;
        default:
            return userSensorCode;
        }
        // Both bands are open intervals, so an R0 of exactly 110 or 45 matches neither and keeps
        // the user code. Example: characteristic 3 with R0 50 gives pair 2 + 1 = 3.
        if (r0 > 90.0f && r0 < 110.0f)
            return pair;
        if (r0 > 45.0f && r0 < 55.0f)
            return static_cast<uint8_t>(pair + 1);
        return userSensorCode;
    }
    if (input == 6) {
        // Thermocouple characteristics 4 to 10 map to codes 8 to 14; for example, 6 gives 10.
        if (characteristic >= 4 && characteristic <= 10)
            return static_cast<uint8_t>(characteristic + 4);
        return userSensorCode;
    }
    // From here on, only inputs with no characteristic get a code of their own: 0 to 5 give 15 to
    // 20, and 9 gives 22. userSensorClass is tested before input 10, and it is compared as a
    // signed byte. So class 255 matches input -1 and returns the user code. An unmatched input
    // returns nothing.
    if (characteristic != kNone)
        return userSensorCode;
    if (input >= 0 && input <= 5)
        return static_cast<uint8_t>(input + 15);
    if (input == 9)
        return 22;
    if (input == static_cast<int8_t>(userSensorClass))
        return userSensorCode;
    if (input == 10)
        return 23;
    return std::nullopt;
}

std::string WriteProtectionText(uint8_t code) {
    return code == 1 ? "Включена" : "Отключена";
}

uint32_t TransducerSerialNumber(const S_TransducerInformation& info) {
    // Byte 0 is the most significant. For example, bytes {1, 2, 3} give 0x010203.
    return (uint32_t{info.serialNumber[0]} << 16) | (uint32_t{info.serialNumber[1]} << 8) |
           info.serialNumber[2];
}

float Rc0OfBlock5(const uint8_t (&block)[28]) {
    uint32_t bits = 0;
    // The loop runs from byte 23 down to byte 20, so byte 20 ends up in the low 8 bits. memcpy
    // then reads those 32 bits as a float in host layout.
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | block[20 + i];
    float value = 0;
    std::memcpy(&value, &bits, 4);
    return value;
}

bool DeviceVariablePresent(const S_DeviceVariableWithStatus& slot) {
    // A slot counts as present only with a nonzero classification and a status other than 0x30.
    return slot.classification != 0 && slot.status != 0x30;
}

void StoreTransducerInformation(S_CalibrCoeffWrite_LUMQ& write,
                                const S_TransducerInformation& info) {
    // The bytes are stored reversed: write byte 0 takes read byte 2.
    for (int i = 0; i < 3; ++i)
        write.serialNumber[i] = info.serialNumber[2 - i];
    write.lowerLimit = info.lowerLimit;
    write.upperLimit = info.upperLimit;
    write.minimumSpan = info.minimumSpan;
}

void StoreCalibrationCoefficients(S_CalibrCoeffWrite_LUMQ& write, const S_CalibrCoeff_LUMQ& read) {
    write.sensorType = read.sensorType;
    // The copy length is the size of the write's array, so the read's array must be at least that
    // large.
    std::memcpy(write.coefficients, read.coefficients, sizeof write.coefficients);
}

} // namespace ombrel
