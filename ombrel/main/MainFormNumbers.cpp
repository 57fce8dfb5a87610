// TTMainForm: number display and entry, and the texts of the device fields.
#include "Ombrel_PRG.h"

#include "FloatKeyFilter.h"
#include "NumberFormat.h"
#include "PackedAscii.h"
#include "TextCodec.h"

#include <QLineEdit>

std::string TTMainForm::FormatFloatValue(bool fixed, int precision, int digits, float value) {
    return ombrel::FormatFloatValue(fixed, precision, digits, value);
}

// Stores the parsed number in value and returns true; on a parse failure value is left unchanged,
// and the user is shown an error and put back on the offending edit so they can retype. Returns
// false so the caller can stop before using value.
bool TTMainForm::ReadFloatFromEdit(QLineEdit* edit, float& value) {
    if (auto number = ombrel::ParseFloatText(edit->text().toStdString())) {
        value = *number;
        return true;
    }
    MessageBoxCentered(this, "Неверные данные в выделенном поле.", "Ошибка", MB_ICONERROR);
    // A disabled edit cannot be typed into, so it is enabled before focus and selection are given
    // to it.
    if (!edit->isEnabled())
        edit->setEnabled(true);
    edit->setFocus();
    edit->selectAll();
    return false;
}

bool TTMainForm::FloatsEqualWithin(float tolerance, float a, float b) {
    return ombrel::FloatsEqualWithin(tolerance, a, b);
}

// The key is rewritten in place with the code that ombrel::FilterFloatKey returns for its UTF-16
// code unit.
void TTMainForm::FilterFloatKey(QChar& key) {
    key = QChar(static_cast<char16_t>(ombrel::FilterFloatKey(key.unicode())));
}

std::string TTMainForm::ByteToHex(uint8_t value) {
    return ombrel::ByteToHex(value);
}

std::string TTMainForm::ZeroPadded(int value, int width) {
    return ombrel::ZeroPadded(value, width);
}

// Call only after FFloatKeyFilter exists, because each edit found is handed to it.
void TTMainForm::InstallFloatKeyFilters() {
    // The numeric edits of the window that take only what a number holds. The
    // low error-current and error-voltage edits take any key.
    static const char* const kFilteredEdits[] = {
        "TedaPV_lower",
        "TedaPV_upper",
        "TedaPV_damping_value",
        "TedaWriteProtection",
        "TedaSensorInfoLowerLimit",
        "TedaSensorInfoUpperLimit",
        "TedaSensorInfoMinSpan",
        "TedaWireImpedance",
        "TedaRc0Impedance",
        "TedaR0Impedance",
        "TedaCurrentErrorHi",
        "TedaErrorHi",
        "TedaHysteresisWidth",
        "TedaLowerTrimPoint",
        "TedaUpperTrimPoint",
        "TedaMeasurePV_Val",
        "TedaDeistvitVal",
        "TedaOffsetScale",
        "TedaOffsetScaleCurrentOutput",
        "TedaFixedLoopCurrent",
        "TedaCalibrCoeffA4_20mA",
        "TedaCalibrCoeffA0_20mA",
        "TedaCalibrVoltageCoeffA",
        "TedaCalibrCoeffB4_20mA",
        "TedaCalibrCoeffB0_20mA",
        "TedaCalibrVoltageCoeffB",
        "TedaLoopCurrent4mA",
        "TedaLoopCurrent0mA",
        "TedaLoopVoltageFirst",
        "TedaLoopCurrent20mA",
        "TedaLoopCurrent020mA",
        "TedaLoopVoltageSecond",
        "TedaCalibrCoeffA0_5mA",
        "TedaCalibrCoeffB0_5mA",
        "TedaLoopCurrent0_1mA",
        "TedaLoopCurrent5mA",
    };
    // findChild searches all descendants and returns the first match for each name. A name with no
    // QLineEdit behind it is skipped, so the remaining edits still get the filter.
    for (const char* name : kFilteredEdits)
        if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name)))
            FFloatKeyFilter->Install(edit);
}

std::string TTMainForm::PackAsciiText(const std::string& text, int characters) {
    return ombrel::PackAsciiText(text, characters);
}

std::string TTMainForm::UnpackAsciiText(const std::string& bytes) {
    return ombrel::UnpackAsciiText(bytes);
}

bool TTMainForm::IsPackedAsciiText(const std::string& text) {
    return ombrel::IsPackedAsciiText(text);
}

bool TTMainForm::IsLongTagText(const std::string& text) {
    return ombrel::IsLongTagText(text);
}

// count is a uint8_t, so at most 255 bytes are read from bytes.
std::string TTMainForm::BytesToText(const uint8_t* bytes, uint8_t count) {
    return ombrel::BytesToText(bytes, count);
}

// field must hold at least count bytes.
void TTMainForm::TextToField(const std::string& text, uint8_t* field, uint8_t count) {
    ombrel::TextToField(text, field, count);
}
