// A HART line for end-to-end tests of the library: a simulated device line on
// a pseudo-terminal, a settings file with short time-outs in a temporary
// folder, and one HART object of the real libHART.so set to read that file.
#pragma once

#include "TempDir.h"
#include "hart/HARTErrors.h"
#include "hart/HARTExports.h"
#include "hart/HARTRecords.h"
#include "hartsim/Simulator.h"

#include <cstring>
#include <string>

namespace testsupport {

// Short time-outs: a silent device costs 200 ms per attempt, long enough for
// a simulated device on a loaded machine to start its answer.
inline std::string ShortTimeoutsIni(int countOfRepeat = 2, int preambles = 5) {
    return "[Options]\r\n"
           "Preambles_Num=" +
           std::to_string(preambles) +
           "\r\n"
           "Count_Of_Repeat=" +
           std::to_string(countOfRepeat) +
           "\r\n"
           "WriteFactorySettings_Timeout=20\r\n"
           "ResetToFactorySettings_Timeout=20\r\n"
           "MaxTimeSendFunctionLUMQ=300\r\n"
           "IntervalSendFunctionLUMQ=20\r\n"
           "[CommOptions]\r\n"
           "RTS_auto=1\r\n"
           "[CommTimeouts]\r\n"
           "ReadIntervalTimeout=40\r\n"
           "ReadTotalTimeoutMultiplier=40\r\n"
           "ReadTotalTimeoutConstant=160\r\n"
           "WriteTotalTimeoutMultiplier=40\r\n"
           "WriteTotalTimeoutConstant=200\r\n"
           "SetRTS_delay=0\r\n"
           "ClrRTS_delay_constant=0\r\n"
           "ClrRTS_delay_multiplier=0\r\n";
}

class HartLine {
public:
    explicit HartLine(const std::string& ini = ShortTimeoutsIni()) {
        iniPath_ = dir_.file("HART.ini");
        WriteFile(iniPath_, ini);
        handle_ = Create_HART();
        SetINIPath(handle_, iniPath_.c_str(), static_cast<int32_t>(iniPath_.size() + 1));
        ReloadINI(handle_);
    }
    ~HartLine() {
        Delete_HART(handle_);
        // The process-wide Options go back to what a fresh test expects.
        WriteFile(iniPath_, ShortTimeoutsIni());
        HHART h = Create_HART();
        SetINIPath(h, iniPath_.c_str(), static_cast<int32_t>(iniPath_.size() + 1));
        ReloadINI(h);
        Delete_HART(h);
    }
    HartLine(const HartLine&) = delete;
    HartLine& operator=(const HartLine&) = delete;

    hartsim::Simulator& sim() { return sim_; }
    HHART handle() const { return handle_; }
    const std::string& port() const { return sim_.SlavePath(); }
    const std::string& iniPath() const { return iniPath_; }
    TempDir& dir() { return dir_; }

    // Adds a device and returns its index.
    std::size_t Add(const hartsim::DeviceProfile& profile) { return sim_.AddDevice(profile); }

    // Opens the port and identifies the device at the polling address.
    bool Connect(uint8_t pollingAddress = 0, int32_t rtsAuto = 1) {
        return ConnectMEx(handle_, port().c_str(), pollingAddress, rtsAuto) == 1;
    }

    // Rewrites the settings file and has the object read its Options again.
    void SetIni(const std::string& ini) {
        WriteFile(iniPath_, ini);
        ReloadINI(handle_);
    }

    uint32_t Error() const { return GetLastErrorCode(handle_); }

    // A record filled with a marker, to see what an export wrote.
    static ResponseMessageRecord MarkedRecord() {
        ResponseMessageRecord r;
        std::memset(&r, 0xA5, sizeof r);
        return r;
    }

private:
    TempDir dir_;
    hartsim::Simulator sim_;
    std::string iniPath_;
    HHART handle_ = 0;
};

} // namespace testsupport
