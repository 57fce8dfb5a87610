// What the voltage-output page's source files share: the start caption of
// both procedures and the texts of their boxes.
#pragma once

#include <QString>

#include <string>

namespace ombrel::voltageoutput::texts {

inline constexpr const char* kStart = "Запуск";
inline constexpr const char* kFixedOff = "Режим фиксированного напряжения отключен.";
inline constexpr const char* kWarning = "Внимание!";

inline QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace ombrel::voltageoutput::texts
