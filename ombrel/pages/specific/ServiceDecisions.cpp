/*
 * Implements the service-procedure decisions as pure functions with no shared state. The family
 * type and the revision variants choose the factory procedure, which in turn fixes the password
 * command form. Password entries are padded and parsed into hexadecimal values aligned to the top
 * of 32 bits, and the prompts are assembled from fixed text. For the cold-junction calibration,
 * six readings are averaged, the mean is checked and applied, the write record is built, and Rc0
 * is read or written as a float stored least significant byte first.
 */
#include "ServiceDecisions.h"

#include <cmath>
#include <cstring>

namespace ombrel {

FactoryProcedure FactoryProcedureOf(uint32_t type, const RevisionVariants& variants) {
    // The checks run in order and the first match wins. kTypeE0CB and kTypeE0E7 take the password
    // procedure only with their variant flag set; otherwise they fall through to Plain.
    if (type == kTypeE30E || type == kTypeF95F)
        return FactoryProcedure::Lumq;
    if (type == kTypeE330 || (type == kTypeE0CB && variants.variant1) ||
        (type == kTypeE0E7 && variants.variant3))
        return FactoryProcedure::Password;
    if (type == kTypeF962)
        return FactoryProcedure::Guard;
    return FactoryProcedure::Plain;
}

uint8_t IndicationTestCommand(const RevisionVariants& variants) {
    return variants.v13() ? 72 : 144;
}

PasswordCommandForm PasswordCommandFormOf(uint32_t type, const RevisionVariants& variants) {
    // The form follows from the factory procedure: Lumq families take 32-bit passwords, Password
    // families 16-bit ones, and Guard and Plain families none.
    switch (FactoryProcedureOf(type, variants)) {
    case FactoryProcedure::Lumq:
        return PasswordCommandForm::Long;
    case FactoryProcedure::Password:
        return PasswordCommandForm::Short;
    default:
        return PasswordCommandForm::None;
    }
}

std::string PadPassword(const std::string& text, int digits) {
    // An entry that is already digits long or longer comes back unchanged, and ParsePassword then
    // reads only its first digits characters.
    if (static_cast<int>(text.size()) >= digits)
        return text;
    return std::string(static_cast<std::size_t>(digits) - text.size(), '0') + text;
}

std::optional<uint32_t> ParsePassword(const std::string& text, int digits) {
    uint32_t value = 0;
    // Each character becomes four bits, placed from the top down: "12AB" with 4 digits gives
    // 0x12AB0000, whose ShortPassword is 0x12AB.
    for (int i = 0; i < digits; ++i) {
        if (static_cast<std::size_t>(i) >= text.size())
            return std::nullopt;
        const char c = text[static_cast<std::size_t>(i)];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else
            return std::nullopt;
        value |= digit << (28 - 4 * i);
    }
    return value;
}

namespace {

std::string DigitsNote(int digits) {
    // Any length other than 8 gets the 4-digit note.
    return digits == 8 ? "(1...8 цифр)." : "(1...4 цифр).";
}

} // namespace

std::string PasswordPrompt(int digits) {
    return std::string(8, ' ') + "Пожалуйста, введите пароль" + std::string(16, ' ') +
           "администратора" + std::string(7, ' ') + DigitsNote(digits);
}

std::string ChangePasswordPrompt(int digits) {
    return "Пожалуйста, введите действующий" + std::string(7, ' ') +
           "и новый пароль администратора" + std::string(33, ' ') + DigitsNote(digits);
}

float KxcMean(const std::array<float, kKxcReadings>& readings) {
    float sum = 0.0f;
    for (float r : readings)
        sum += r;
    // The sum is accumulated in float, and only the scaling is done in double: six readings of 1.5
    // sum to 9.0 and give 1.5.
    return static_cast<float>(static_cast<double>(sum) * (1.0 / kKxcReadings));
}

bool KxcMeanAcceptable(float mean) {
    // A NaN mean fails both comparisons and is rejected.
    return mean >= -10.0f && mean <= 10.0f;
}

float KxcCorrected(float coefficient, float mean) {
    // Example: coefficient 100 with mean 2 becomes 100 * 1.0078 = 100.78.
    const double factor = 1.0 + 0.0039 * static_cast<double>(mean);
    return static_cast<float>(static_cast<double>(coefficient) * factor);
}

S_CalibrCoeffWrite_LUMQ KxcWriteRecord(const S_CalibrCoeff_LUMQ& coefficients,
                                       const S_TransducerInformation& transducer) {
    S_CalibrCoeffWrite_LUMQ out{};
    out.sensorType = coefficients.sensorType;
    for (std::size_t i = 0; i < 9; ++i)
        out.coefficients[i] = coefficients.coefficients[i];
    // Reverses the three serial bytes: out.serialNumber[0] takes transducer.serialNumber[2].
    for (std::size_t i = 0; i < 3; ++i)
        out.serialNumber[i] = transducer.serialNumber[2 - i];
    out.lowerLimit = transducer.lowerLimit;
    out.upperLimit = transducer.upperLimit;
    out.minimumSpan = transducer.minimumSpan;
    return out;
}

float BlockRc0(const uint8_t (&block)[28]) {
    uint32_t word = 0;
    // Walks bytes 23 down to 20, so byte 20 ends up lowest: bytes 00 00 80 3F give 0x3F800000,
    // which is 1.0f.
    for (std::size_t i = 4; i-- > 0;)
        word = (word << 8) | block[kRc0Offset + i];
    return WordAsFloat(word);
}

void SetBlockRc0(uint8_t (&block)[28], float value) {
    // The inverse of BlockRc0: the lowest byte of the word goes to byte 20 and the highest to byte
    // 23.
    uint32_t word = FloatAsWord(value);
    for (std::size_t i = 0; i < 4; ++i, word >>= 8)
        block[kRc0Offset + i] = static_cast<uint8_t>(word & 0xFF);
}

float WordAsFloat(uint32_t word) {
    float value;
    // memcpy copies the bit pattern without the aliasing that a pointer cast would need.
    std::memcpy(&value, &word, sizeof value);
    return value;
}

uint32_t FloatAsWord(float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

} // namespace ombrel
