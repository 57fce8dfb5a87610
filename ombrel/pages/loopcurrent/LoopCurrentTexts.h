// What the loop-current page's source files share: the names and captions
// of each range's controls and the texts of the output-type boxes.
#pragma once

#include "LoopCurrentPlan.h"

#include <QString>

#include <array>
#include <string>

namespace ombrel::loopcurrent::texts {

inline constexpr const char* kOutputCaption = "Токовый выход.";
inline constexpr const char* kNoOutputType = "Неудалось получить тип токового выхода.";

// The names and texts of one range's controls.
struct RangeNames {
    const char* suffix;    // of the group and button names: "4_20mA"
    const char* lowPoint;  // of the point buttons and edits: "4mA"
    const char* highPoint; // "20mA"
    const char* lowLabel;  // the point buttons' captions
    const char* highLabel;
    const char* lowCurrent; // the point's current in the messages
    const char* highCurrent;
};

inline constexpr std::array<RangeNames, kRangeCount> kNames = {{
    {"4_20mA", "4mA", "20mA", "=> 4 mA", "=> 20 mA", "4", "20"},
    {"0_5mA", "0_1mA", "5mA", "=> 0.1 mA", "=> 5 mA", "0.1", "5"},
    {"0_20mA", "0mA", "020mA", " 4 мА", "20 мА", "4", "20"},
}};

inline QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace ombrel::loopcurrent::texts
