#include "CCOMPort.h"

#include "hart/HARTErrors.h"
#include "platform/Clock.h"
#include "platform/SystemError.h"

#include <algorithm>

namespace hart {
namespace {

using platform::LineResult;
using platform::LineStatus;

// How long a read or write waits on the line. Reads and writes are bounded
// twice: by the line's own total time-out (multiplier per byte plus constant;
// none when both are 0), after which the transfer ends short, and by the
// port's wait limit, after which the port gives up on it. The one that comes
// first ends the wait, and tells which error a timed-out transfer gives.
struct Wait {
    uint32_t ms;
    bool lineTimeout; // the line's total time-out ended it (a short transfer)
};

Wait ChooseWait(uint32_t total, uint32_t limit) {
    if (total != 0 && total <= limit)
        return {total, true};
    return {limit, false};
}

// RTS hold time of a write: count × multiplier + constant ms, truncated to
// whole milliseconds, and never longer than the write's wait limit.
uint32_t HoldTime(uint32_t count, const RtsDelays& d, uint32_t limit) {
    double hold = static_cast<double>(count) * d.clrRtsDelayMultiplier +
                  static_cast<double>(static_cast<uint32_t>(d.clrRtsDelayConstant));
    if (!(hold > 0))
        return 0;
    if (hold >= static_cast<double>(limit))
        return limit;
    return static_cast<uint32_t>(hold);
}

// Slices of the RTS sleeps, so that a cancel ends them soon.
constexpr uint32_t kSleepStepMs = 50;

} // namespace

CCOMPort::CCOMPort(PortBuild build)
    : build_(build), line_(std::make_unique<platform::SerialLine>()) {}

CCOMPort::~CCOMPort() {
    Close();
}

int CCOMPort::Fail(uint32_t code, bool closePort) {
    if (closePort)
        line_->Close();
    platform::SetLastSystemError(code);
    return 0;
}

void CCOMPort::SetLineForTest(std::unique_ptr<platform::SerialLine> line) {
    line_ = line ? std::move(line) : std::make_unique<platform::SerialLine>();
}

bool CCOMPort::IsOpen() const {
    return line_->IsOpen();
}

void CCOMPort::Cancel() {
    line_->Cancel();
}

int CCOMPort::SetIniFile(const char* path, int32_t capacity) {
    int result = CopyIniPath(iniPath_, path, capacity);
    if (result == 0)
        iniSet_ = true;
    return result;
}

bool CCOMPort::SleepUnlessCancelled(uint32_t ms) {
    while (ms > 0) {
        if (line_->Cancelled())
            return false;
        uint32_t step = std::min(ms, kSleepStepMs);
        platform::SleepMs(step);
        ms -= step;
    }
    return !line_->Cancelled();
}

int CCOMPort::Open(const char* portName, uint32_t baudRate, int32_t rtsMode) {
    const bool library = build_ == PortBuild::Library;

    // The time-outs start from their defaults at every open; a key missing
    // from the file leaves the default.
    timeouts_ = CommTimeouts{};

    // Settings path. The library reads its default file while it has no
    // path of its own (the field is left empty when the default path does
    // not fit into it); the program reads only a path that it was given.
    if (library && !iniSet_) {
        std::string defaultPath = DefaultIniPath();
        if (!defaultPath.empty() && CopyIniPath(iniPath_, defaultPath.c_str(), kIniPathSize) != 0)
            iniPath_[0] = '\0';
    }
    const bool havePath = iniPath_[0] != '\0' && (library || iniSet_);
    if (!havePath) {
        if (library && rtsMode == RTS_MODE_FROM_INI)
            return Fail(HART_ERR_NO_INI);
        if (rtsMode == RTS_MODE_FROM_INI)
            rtsMode = RTS_MODE_SOFTWARE;
    } else {
        int32_t rtsAuto = 1;
        const bool fromIni = rtsMode == RTS_MODE_FROM_INI;
        // A multiplier that is not a number fails the open before the port
        // is touched (an open port stays open).
        if (uint32_t e =
                ReadCommSettings(iniPath_, fromIni ? &rtsAuto : nullptr, timeouts_, delays_))
            return Fail(e);
        if (fromIni)
            rtsMode = rtsAuto != 0 ? RTS_MODE_TOGGLE : RTS_MODE_SOFTWARE;
    }

    // Without its cancel event the line cannot wait.
    if (!line_->Ready())
        return Fail(platform::kErrorNotEnoughMemory);

    Close();

    portName_ = portName ? portName : "";
    line_->ClearCancel();
    if (line_->Open(platform::SerialDevicePath(portName_)) != 0)
        return Fail(HART_ERR_PORT_OPEN);

    // Line parameters.
    PortDcb dcb;
    dcb.baudRate = library ? 1200 : baudRate;
    dcb.parity = library ? platform::Parity::Odd : platform::Parity::None;
    dcb.byteSize = 8;
    dcb.stopBits = 1;
    dcb.specialChar = library ? 0x30 : 0xFF;
    dcb.dtrEnable = true;
    dcb.rtsToggle = false;
    platform::LineSettings settings;
    settings.baudRate = dcb.baudRate;
    settings.parity = dcb.parity;
    settings.dataBits = dcb.byteSize;
    settings.stopBits = dcb.stopBits;
    settings.xonChar = dcb.specialChar;
    settings.xoffChar = dcb.specialChar;
    dcb_ = dcb;
    if (uint32_t e = line_->Configure(settings))
        return Fail(e, true);

    // RTS control. A driver without the toggle refuses it with the invalid
    // parameter code: the port then moves RTS itself, as in software mode.
    if (rtsMode == RTS_MODE_TOGGLE) {
        uint32_t e = line_->SetRtsToggle(true);
        if (e == platform::kErrorInvalidParameter)
            e = line_->SetRtsToggle(false);
        else if (e == 0)
            dcb_.rtsToggle = true;
        if (e != 0)
            return Fail(e, true);
    } else if (uint32_t e = line_->SetRtsToggle(false)) {
        return Fail(e, true);
    }

    // Modem lines and buffers.
    if (!dcb_.rtsToggle) {
        if (uint32_t e = line_->SetRts(false))
            return Fail(e, true);
    }
    if (uint32_t e = line_->SetDtr(true))
        return Fail(e, true);
    if (uint32_t e = line_->Purge())
        return Fail(e, true);
    return 1;
}

int CCOMPort::Close() {
    if (!line_->IsOpen())
        return 1;
    if (uint32_t e = line_->Close()) {
        platform::SetLastSystemError(e);
        return 0;
    }
    return 1;
}

int CCOMPort::Write(const uint8_t* bytes, uint32_t count) {
    if (!line_->IsOpen())
        return Fail(platform::kErrorInvalidHandle);
    if (!bytes && count != 0)
        return Fail(platform::kErrorInvalidParameter);
    if (line_->Cancelled())
        return Fail(platform::kErrorOperationAborted);

    // Whatever the line delivered since the last exchange goes.
    if (uint32_t e = line_->Purge())
        return Fail(e, true);

    // Unsigned 32-bit arithmetic, as the time-out record is specified.
    const uint32_t total =
        count * timeouts_.writeTotalTimeoutMultiplier + timeouts_.writeTotalTimeoutConstant;
    const uint32_t limit = 2u * total;
    const bool softwareRts = !dcb_.rtsToggle;

    bool cancelled = false;
    if (softwareRts) {
        if (uint32_t e = line_->SetRts(true))
            return Fail(e, true);
        if (delays_.setRtsDelay > 0)
            cancelled =
                !SleepUnlessCancelled(std::min(static_cast<uint32_t>(delays_.setRtsDelay), limit));
    }

    // The hold time runs from the start of the write, not from its end.
    const uint32_t start = platform::TickCount();
    const uint32_t hold = HoldTime(count, delays_, limit);

    uint32_t result = platform::kErrorOperationAborted;
    const Wait wait = ChooseWait(total, limit);
    if (!cancelled) {
        LineResult r = line_->Write(bytes, count, wait.ms);
        switch (r.status) {
        case LineStatus::Done:
            result = r.count == count ? 0 : HART_ERR_PORT_WRITE;
            break;
        case LineStatus::TimedOut:
            result = wait.lineTimeout ? HART_ERR_PORT_WRITE : HART_ERR_PORT_WRITE_TIMEOUT;
            break;
        case LineStatus::Cancelled:
            result = platform::kErrorOperationAborted;
            break;
        case LineStatus::Failed:
            result = r.error;
            break;
        }
    }

    if (softwareRts) {
        if (result == 0) {
            // RTS must not drop while the last bytes are still on their way
            // out: wait for the transmitter, within the write's own wait.
            uint32_t elapsed = platform::TickCount() - start;
            if (elapsed < wait.ms &&
                line_->Drain(wait.ms - elapsed).status == LineStatus::Cancelled)
                result = platform::kErrorOperationAborted;
        }
        if (result != platform::kErrorOperationAborted) {
            uint32_t elapsed = platform::TickCount() - start;
            if (elapsed < hold && !SleepUnlessCancelled(hold - elapsed))
                result = platform::kErrorOperationAborted;
        }
        if (uint32_t e = line_->SetRts(false))
            return Fail(e, true);
    }
    if (result != 0)
        return Fail(result);
    return 1;
}

int CCOMPort::Purge() {
    if (!line_->IsOpen())
        return Fail(platform::kErrorInvalidHandle);
    if (uint32_t e = line_->Purge())
        return Fail(e);
    return 1;
}

int CCOMPort::ReadByte(uint8_t* byte) {
    if (!line_->IsOpen())
        return Fail(platform::kErrorInvalidHandle);
    if (!byte)
        return Fail(platform::kErrorInvalidParameter);
    if (line_->Cancelled())
        return Fail(platform::kErrorOperationAborted);

    // One byte: the line's total time-out is multiplier × 1 + constant (the
    // interval time-out never starts, since the first byte ends the read);
    // the port's wait limit is twice that.
    const uint32_t total =
        timeouts_.readTotalTimeoutMultiplier + timeouts_.readTotalTimeoutConstant;
    const uint32_t limit =
        2u * (timeouts_.readTotalTimeoutConstant + timeouts_.readTotalTimeoutMultiplier);
    const Wait wait = ChooseWait(total, limit);
    LineResult r = line_->ReadByte(byte, wait.ms);
    switch (r.status) {
    case LineStatus::Done:
        return r.count == 1 ? 1 : Fail(HART_ERR_PORT_READ);
    case LineStatus::TimedOut:
        return Fail(wait.lineTimeout ? HART_ERR_PORT_READ : HART_ERR_PORT_READ_TIMEOUT);
    case LineStatus::Cancelled:
        return Fail(platform::kErrorOperationAborted);
    case LineStatus::Failed:
        return Fail(r.error);
    }
    return Fail(HART_ERR_PORT_READ);
}

} // namespace hart
