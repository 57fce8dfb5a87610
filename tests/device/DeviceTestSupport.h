// Shared pieces of the device-model tests: environment variables set for one
// test, and a fixture whose data folder is an empty temporary folder, with the
// missing-library notices counted instead of printed.
#pragma once

#include "Chart.h"
#include "EnvGuard.h"
#include "TempDir.h"

#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devicetest {

using testsupport::EnvGuard;

struct Notice {
    std::string caption;
    std::string text;
};

class IsolatedDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        env_.Set("LOCALAPPDATA", temp_.path().c_str());
        folder_ = temp_.path() + "/TANVOR/Ombrel/";
        LibraryNoticePending = true;
        previous_ = SetLibraryNotifier([this](const std::string& caption, const std::string& text) {
            notices_.push_back({caption, text});
        });
    }
    void TearDown() override {
        SetLibraryNotifier(std::move(previous_));
        LibraryNoticePending = true;
    }

    // Puts a copy of library into the data folder under the library's file name.
    std::string InstallLibrary(const std::string& library) {
        std::filesystem::create_directories(folder_);
        const std::string target = folder_ + platform::HartLibraryFileName();
        std::filesystem::copy_file(library, target,
                                   std::filesystem::copy_options::overwrite_existing);
        return target;
    }

    testsupport::TempDir temp_;
    EnvGuard env_;
    std::string folder_;
    std::vector<Notice> notices_;
    LibraryNotifier previous_;
};

} // namespace devicetest
