/*
 * Builds the list of serial port names. It scans /sys/class/tty for entries bound to a driver and
 * drops legacy ttyS ports with no UART behind them. It then appends the colon-separated names from
 * OMBREL_EXTRA_PORTS that are not already listed, and orders everything by trailing number. The
 * names are bare tty names, not device paths.
 */
#include "platform/SerialPorts.h"

#include "platform/Paths.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <unistd.h>

namespace platform {
namespace {

// Returns the value of the digits that end the name, so "ttyUSB12" gives 12 and "tty" gives 0.
// Only the first nine of those digits are parsed, so stoul cannot overflow.
unsigned long TrailingNumber(const std::string& name) {
    std::size_t end = name.size();
    std::size_t begin = end;
    while (begin > 0 && name[begin - 1] >= '0' && name[begin - 1] <= '9')
        --begin;
    if (begin == end)
        return 0;
    return std::stoul(name.substr(begin, std::min<std::size_t>(end - begin, 9)));
}

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool IsRealSerialPort(const std::string& name) {
    const std::string base = "/sys/class/tty/" + name;
    if (!FileExists(base + "/device/driver"))
        return false;
    // Legacy 8250 ports exist whether or not a UART answers; their type
    // attribute is 0 when none does.
    if (name.rfind("ttyS", 0) == 0) {
        std::string type = ReadFirstLine(base + "/type");
        return !type.empty() && type != "0";
    }
    return true;
}

} // namespace

// The sort is stable, so names with equal numbers keep their earlier alphabetical order: ttyS1
// stays before ttyUSB1, while ttyUSB2 still comes before ttyS10.
void SortPortNames(std::vector<std::string>& names) {
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return TrailingNumber(a) < TrailingNumber(b);
    });
}

std::vector<std::string> ListSerialPorts() {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir("/sys/class/tty")) {
        while (dirent* e = ::readdir(dir)) {
            std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            if (IsRealSerialPort(name))
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // Sorting alphabetically first keeps readdir order out of the ties left by the later numeric
    // sort.
    std::sort(names.begin(), names.end());
    std::string extra = GetEnv("OMBREL_EXTRA_PORTS");
    std::size_t start = 0;
    // The <= bound also visits an empty string and a trailing colon. Empty items are then skipped,
    // so "a::b:" adds only a and b.
    while (start <= extra.size()) {
        auto colon = extra.find(':', start);
        std::string item = extra.substr(start, colon == std::string::npos ? std::string::npos
                                                                          : colon - start);
        // The check drops names that sysfs already gave as well as repeats within the variable
        // itself.
        if (!item.empty() && std::find(names.begin(), names.end(), item) == names.end())
            names.push_back(item);
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    SortPortNames(names);
    return names;
}

} // namespace platform
