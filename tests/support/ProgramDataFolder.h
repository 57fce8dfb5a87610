// A data folder of the program's own for a test: LOCALAPPDATA points at a
// temporary folder while the object lives, and the folder TANVOR/Ombrel/ in
// it may hold the real HART library and a HART.ini of short time-outs, so
// the program's device objects load the library the way they do at a user's.
#pragma once

#include "EnvGuard.h"
#include "HartLine.h"
#include "TempDir.h"

#include <filesystem>
#include <string>

namespace testsupport {

class ProgramDataFolder {
public:
    // withLibrary: copy the built libHART.so and write hartIni as HART.ini.
    explicit ProgramDataFolder(bool withLibrary, const std::string& hartIni = ShortTimeoutsIni()) {
        env_.Set("LOCALAPPDATA", temp_.path().c_str());
        folder_ = temp_.path() + "/TANVOR/Ombrel/";
        if (withLibrary) {
            std::filesystem::create_directories(folder_);
            std::filesystem::copy_file(OMBREL_HART_LIBRARY, folder_ + "libHART.so");
            WriteFile(folder_ + "HART.ini", hartIni);
        }
    }
    ~ProgramDataFolder() = default;
    ProgramDataFolder(const ProgramDataFolder&) = delete;
    ProgramDataFolder& operator=(const ProgramDataFolder&) = delete;

    // The data folder, ending in '/'.
    const std::string& folder() const { return folder_; }
    std::string file(const std::string& name) const { return folder_ + name; }

private:
    TempDir temp_;
    EnvGuard env_;
    std::string folder_;
};

} // namespace testsupport
