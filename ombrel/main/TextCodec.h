// Texts of the program are code page 1251 bytes (library texts, settings,
// value tables); widgets hold QString. These two convert at the widget.
#pragma once

#include "platform/Cp1251.h"

#include <QString>

#include <string>
#include <string_view>

inline QString FromCp1251(std::string_view cp1251) {
    return QString::fromStdString(platform::Cp1251ToUtf8(cp1251));
}

inline std::string ToCp1251(const QString& text) {
    return platform::Utf8ToCp1251(text.toStdString());
}
