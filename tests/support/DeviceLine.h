// A device object on a simulated HART line, for end-to-end tests of the
// program's device model: a temporary per-user data folder holding a copy of
// the real libHART.so and a HART.ini with short time-outs, the simulated
// devices on a pseudo-terminal, and one CHARTDevice bound to that library.
//
//     testsupport::DeviceLine line;
//     line.Add(profile);                 // simulated device 0
//     ASSERT_TRUE(line.Connect());       // ConnectMEx at polling address 0
//     line.device().ReadTagDescriptorDate();
//
// LOCALAPPDATA (the data folder) and OMBREL_FAST_WAITS are set for the line's
// life and restored afterwards; the library is loaded from the folder by the
// device object itself, and unloaded with it.
#pragma once

#include "Chartdevice.h"
#include "EnvGuard.h"
#include "HartLine.h" // ShortTimeoutsIni
#include "TempDir.h"
#include "hartsim/Simulator.h"

#include "platform/Paths.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

struct DeviceLineOptions {
    std::string ini = ShortTimeoutsIni(); // HART.ini beside the library
    // Long waits (the pause before command 126's answer, delayed-response
    // pauses) return at once.
    bool fastWaits = true;
    std::string library = OMBREL_HART_LIBRARY; // the library file to install
};

class DeviceLine {
public:
    explicit DeviceLine(DeviceLineOptions options = {}) {
        env_.Set("LOCALAPPDATA", dir_.path().c_str());
        env_.Set("OMBREL_FAST_WAITS", options.fastWaits ? "1" : nullptr);
        folder_ = dir_.path() + "/TANVOR/Ombrel/";
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(options.library, folder_ + platform::HartLibraryFileName());
        WriteFile(IniPath(), options.ini);
        device_ = std::make_unique<CHARTDevice>();
        if (device_->FHandle == 0)
            throw std::runtime_error("the device object got no HART object from " + folder_);
    }
    ~DeviceLine() {
        // The object first: it closes the port and releases the library.
        device_.reset();
    }
    DeviceLine(const DeviceLine&) = delete;
    DeviceLine& operator=(const DeviceLine&) = delete;

    CHARTDevice& device() { return *device_; }
    hartsim::Simulator& sim() { return sim_; }
    const std::string& DataFolder() const { return folder_; }
    std::string IniPath() const { return folder_ + "HART.ini"; }
    // The name the program passes for the line's port.
    std::string PortName() const { return "\\\\.\\" + sim_.SlavePath(); }

    // Adds a simulated device; returns its index.
    std::size_t Add(const hartsim::DeviceProfile& profile) { return sim_.AddDevice(profile); }

    // Opens the port and identifies the device at the polling address.
    bool Connect(uint8_t pollingAddress = 0) {
        return device_->ConnectMEx(PortName().c_str(), pollingAddress, 1) == 1;
    }

    // Rewrites HART.ini and has the library read it again.
    void SetIni(const std::string& ini) {
        WriteFile(IniPath(), ini);
        device_->ReloadINI();
    }

    // What the simulated devices received since the last ClearRequests.
    std::vector<hartsim::LoggedRequest> Requests() const { return sim_.Requests(); }
    void ClearRequests() { sim_.Log().Clear(); }

private:
    TempDir dir_;
    EnvGuard env_;
    std::string folder_;
    hartsim::Simulator sim_;
    std::unique_ptr<CHARTDevice> device_;
};

} // namespace testsupport
