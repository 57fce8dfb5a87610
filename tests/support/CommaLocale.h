// A locale with a decimal comma (German), built by localedef into a folder of
// the test's own and made the process's LC_NUMERIC for the life of the
// object, as a host program of the library may have it. LC_NUMERIC and
// LOCPATH are put back afterwards.
#pragma once

#include "EnvGuard.h"
#include "TempDir.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace testsupport {

class CommaLocale {
public:
    CommaLocale() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
        if (dir_.path().empty()) {
            problem_ = "no temporary folder for the locale";
            return;
        }
        const std::string name = "de_DE.UTF-8";
        const std::string log = dir_.file("localedef.log");
        const std::string command =
            "localedef -c -i de_DE -f UTF-8 '" + dir_.file(name) + "' >'" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        env_.Set("LOCPATH", dir_.path().c_str());
        if (!std::setlocale(LC_NUMERIC, name.c_str())) {
            problem_ = "no de_DE locale could be made (localedef and the locales package's "
                       "sources are needed; localedef exit status " +
                       std::to_string(status) + "): " + ReadFile(log);
            return;
        }
        active_ = std::localeconv()->decimal_point == std::string(",");
        if (!active_)
            problem_ = "the de_DE locale made has no decimal comma";
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // LC_NUMERIC has a decimal comma; otherwise problem() says why not.
    bool active() const { return active_; }
    const std::string& problem() const { return problem_; }

private:
    std::string saved_;
    TempDir dir_;
    EnvGuard env_;
    bool active_ = false;
    std::string problem_;
};

} // namespace testsupport
