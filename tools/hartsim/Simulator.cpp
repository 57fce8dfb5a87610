/*
 * Runs one server thread that reads frames from the pseudo-terminal's master side, hands each
 * well-formed frame to the devices, logs it, and writes back any answer, optionally paced to the
 * line's byte time. Serve drives the loop ReadFrame → Dispatch → log → WriteAnswer. The devices,
 * the text station and the pacing are shared with callers under mutex_. The queue of timestamped
 * input bytes is touched only by the server thread. Every wait watches the eventfd wake_, so Stop
 * can interrupt the thread wherever it is and join it.
 */
#include "Simulator.h"

#include "CommandTable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace hartsim {

namespace {

constexpr uint8_t kPreamble = 0xFF;
constexpr uint8_t kShortDelimiter = 0x02;
constexpr uint8_t kLongDelimiter = 0x82;
constexpr uint8_t kFindDeviceCommand = 73;

// True only for a five-byte address whose first byte has its low six bits clear and whose other
// four bytes are zero. Dispatch treats such a long-frame address as a broadcast.
bool AllZero(const std::vector<uint8_t>& address) {
    return address.size() == 5 && (address[0] & 0x3F) == 0 &&
           std::all_of(address.begin() + 1, address.end(), [](uint8_t b) { return b == 0; });
}

} // namespace

Simulator::Simulator(SimulatorOptions options)
    : options_(std::move(options)), pty_(options_.linkPath) {
    CommandTable::Instance(); // a registration mistake throws here, not in the server
    // The eventfd is nonblocking, so Start's drain loop ends with EAGAIN once the counter is empty
    // instead of hanging.
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
    Start();
}

Simulator::~Simulator() {
    Stop();
    close(wake_);
}

// Devices are only appended or replaced, never removed, so the returned index stays valid for the
// simulator's life. Adding works while the server runs because Dispatch takes the same lock.
std::size_t Simulator::AddDevice(const DeviceProfile& profile) {
    std::lock_guard lock(mutex_);
    devices_.push_back(std::make_unique<Device>(profile));
    return devices_.size() - 1;
}

void Simulator::ReplaceDevice(std::size_t index, const DeviceProfile& profile) {
    std::lock_guard lock(mutex_);
    // at throws std::out_of_range for an index that no AddDevice returned.
    devices_.at(index) = std::make_unique<Device>(profile);
}

std::size_t Simulator::DeviceCount() const {
    std::lock_guard lock(mutex_);
    return devices_.size();
}

void Simulator::AddFault(std::size_t device, Fault fault) {
    WithDevice(device, [&](Device& d) { d.faults.push_back(std::move(fault)); });
}

void Simulator::ClearFaults(std::size_t device) {
    WithDevice(device, [](Device& d) { d.faults.clear(); });
}

void Simulator::SetPacing(const Pacing& pacing) {
    std::lock_guard lock(mutex_);
    options_.pacing = pacing;
}

void Simulator::SetTextStation(std::optional<TextStation> station) {
    std::lock_guard lock(mutex_);
    station_ = std::move(station);
}

// A wake left in the counter by an earlier Stop would end the new thread at its first poll, so the
// counter is drained before the thread starts.
void Simulator::Start() {
    if (thread_.joinable())
        return;
    uint64_t drained;
    while (read(wake_, &drained, sizeof drained) > 0) {
    }
    thread_ = std::thread([this] { Serve(); });
}

// The wake makes whichever poll the server is in report Stop or return false, and the thread then
// leaves Serve. The counter stays set until the next Start drains it.
void Simulator::Stop() {
    if (!thread_.joinable())
        return;
    const uint64_t one = 1;
    if (write(wake_, &one, sizeof one) != sizeof one)
        std::cerr << "hartsim: cannot wake the server\n";
    thread_.join();
}

void Simulator::Serve() {
    // The entry is logged before the answer is written, so a test waiting on the log can see the
    // request before the answer bytes arrive. The pacing is copied under the lock so that
    // SetPacing never waits on a slow write.
    while (std::optional<LoggedRequest> entry = ReadFrame()) {
        std::optional<Answer> answer = Dispatch(*entry);
        Clock::time_point received = entry->received;
        std::size_t requestBytes = entry->raw.size();
        log_.Add(std::move(*entry));
        if (!answer)
            continue;

        Pacing pacing;
        {
            std::lock_guard lock(mutex_);
            pacing = options_.pacing;
        }
        if (!WriteAnswer(answer->bytes, answer->delay, pacing, received, requestBytes))
            return;
    }
}

// Start time, worked with example numbers: a 12-byte request first seen at t, byteTime 9 ms and
// turnaround 20 ms give max(now, t+108 ms) + 20 ms. A device delay of 50 ms then moves the start
// to t+178 ms. Returns false only when a stop interrupts the wait or the write.
bool Simulator::WriteAnswer(const std::vector<uint8_t>& bytes, std::chrono::milliseconds delay,
                            const Pacing& pacing, Clock::time_point received,
                            std::size_t requestBytes) {
    Clock::time_point start = Clock::now();
    if (pacing.enabled) {
        start = std::max(start, received + pacing.byteTime * static_cast<long>(requestBytes)) +
                pacing.turnaround;
    }
    start += delay;
    if (!SleepUntil(start))
        return false;
    // A master that sends again before the answer is out has stopped
    // listening: on a real line the two would meet on the wire.
    bool collided = false;
    // At most one collision is counted per answer, and the answer is still written in full.
    auto check = [&] {
        if (!collided && InputWaiting()) {
            collided = true;
            ++collisions_;
        }
    };
    if (!pacing.enabled) {
        check();
        return Write(bytes.data(), bytes.size());
    }
    // A byte reaches the master when its last bit has been sent.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Byte i goes out at start + (i+1)·byteTime, so the first byte appears one byte time after
        // start, as if it had been clocked out bit by bit.
        if (!SleepUntil(start + pacing.byteTime * static_cast<long>(i + 1)))
            return false;
        check();
        if (!Write(&bytes[i], 1))
            return false;
    }
    return true;
}

// Bytes already read into pending_ count as waiting; otherwise FIONREAD reports the bytes the
// master has not read yet.
bool Simulator::InputWaiting() {
    if (!pending_.empty())
        return true;
    int count = 0;
    return ioctl(pty_.MasterFd(), FIONREAD, &count) == 0 && count > 0;
}

// Collects bytes after the start byte until the end byte, station.maxLength bytes (the start byte
// included), or a gap longer than interByteTimeout. complete tells respond whether the end byte
// arrived. Returns false only on a stop.
bool Simulator::ServeText(const TextStation& station, const Input& first) {
    std::vector<uint8_t> request{first.byte};
    Clock::time_point last = first.time;
    bool complete = false;
    Input in{};
    while (request.size() < station.maxLength) {
        Next next = NextByte(last + options_.interByteTimeout, in);
        if (next == Next::Stop)
            return false;
        if (next == Next::Timeout)
            break;
        last = in.time;
        request.push_back(in.byte);
        if (in.byte == station.end) {
            complete = true;
            break;
        }
    }
    if (!station.respond)
        return true;
    std::optional<TextStation::Reply> reply = station.respond(request, complete);
    if (!reply)
        return true;
    return WriteAnswer(reply->bytes, reply->delay, reply->pacing, first.time, request.size());
}

// Hands out queued bytes first. Otherwise it polls the wake and the master for the time left,
// rounded up to whole milliseconds. Every byte of one read is stamped with the same read time. A
// missing deadline waits without limit. Timeout is returned once the deadline has passed, and no
// byte is consumed.
Simulator::Next Simulator::NextByte(std::optional<Clock::time_point> deadline, Input& in) {
    for (;;) {
        if (!pending_.empty()) {
            in = pending_.front();
            pending_.pop_front();
            return Next::Byte;
        }
        int timeout = -1;
        if (deadline) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
            if (left.count() <= 0)
                return Next::Timeout;
            timeout = static_cast<int>(left.count());
        }
        pollfd fds[2] = {{wake_, POLLIN, 0}, {pty_.MasterFd(), POLLIN, 0}};
        int n = poll(fds, 2, timeout);
        if (n < 0 && errno != EINTR)
            return Next::Stop;
        // The wake is checked before any data, so a stop wins even while bytes are waiting on the
        // line.
        if (fds[0].revents & POLLIN)
            return Next::Stop;
        // On EINTR or a poll time-out the loop goes round again, and the deadline check at its top
        // then returns Timeout.
        if (n <= 0)
            continue;
        uint8_t buffer[256];
        ssize_t got = read(pty_.MasterFd(), buffer, sizeof buffer);
        if (got > 0) {
            Clock::time_point now = Clock::now();
            for (ssize_t i = 0; i < got; ++i)
                pending_.push_back({buffer[i], now});
        } else if (got < 0 && errno != EAGAIN && errno != EINTR) {
            // The slave side is held open, so this is not expected; do not
            // spin on a line that keeps failing.
            if (!SleepUntil(Clock::now() + std::chrono::milliseconds(10)))
                return Next::Stop;
        }
    }
}

// Returns nothing only on a stop. A frame that breaks off comes back Incomplete; a complete frame
// comes back with its checksum verdict.
std::optional<LoggedRequest> Simulator::ReadFrame() {
    LoggedRequest entry;
    Input in{};
    // Hunt for a delimiter; count the preambles right before it. A text
    // station's start byte, outside a frame, begins its request instead.
    for (;;) {
        if (NextByte(std::nullopt, in) == Next::Stop)
            return std::nullopt;
        std::optional<TextStation> station;
        {
            std::lock_guard lock(mutex_);
            // The station is copied under the lock, so ServeText runs without the mutex while
            // SetTextStation may replace the station.
            if (station_ && in.byte == station_->start)
                station = station_;
        }
        if (station) {
            if (!ServeText(*station, in))
                return std::nullopt;
            entry.raw.clear();
            entry.preambles = 0;
            continue;
        }
        // The request's time is the first byte of the current attempt: its first preamble, or the
        // delimiter itself when there were no preambles.
        if (entry.raw.empty())
            entry.received = in.time;
        if (in.byte == kPreamble) {
            entry.raw.push_back(in.byte);
            ++entry.preambles;
            continue;
        }
        if (in.byte == kShortDelimiter || in.byte == kLongDelimiter) {
            entry.raw.push_back(in.byte);
            entry.delimiter = in.byte;
            break;
        }
        // Any other byte drops the bytes gathered so far, so preambles counts only the 0xFF bytes
        // directly before the delimiter.
        entry.raw.clear(); // noise on the line
        entry.preambles = 0;
    }

    // The gap is measured from the previous byte's read time, not from the start of the frame.
    std::chrono::milliseconds gap = options_.interByteTimeout;
    Clock::time_point last = in.time;
    // Takes the next frame byte; false when the frame breaks off.
    bool stop = false;
    auto take = [&](uint8_t& byte) {
        Next next = NextByte(last + gap, in);
        if (next != Next::Byte) {
            stop = next == Next::Stop;
            return false;
        }
        last = in.time;
        entry.raw.push_back(in.byte);
        byte = in.byte;
        return true;
    };

    entry.outcome = LoggedRequest::Outcome::Incomplete;
    const std::size_t addressLength = entry.delimiter == kLongDelimiter ? 5 : 1;
    uint8_t byte = 0;
    for (std::size_t i = 0; i < addressLength; ++i) {
        if (!take(byte))
            return stop ? std::nullopt : std::optional(entry);
        entry.address.push_back(byte);
    }
    if (!take(entry.commandByte))
        return stop ? std::nullopt : std::optional(entry);
    entry.number = entry.commandByte;
    uint8_t count = 0;
    if (!take(count))
        return stop ? std::nullopt : std::optional(entry);
    // The count byte allows 0 to 255 data bytes; a count of zero goes straight to the check byte.
    for (unsigned i = 0; i < count; ++i) {
        if (!take(byte))
            return stop ? std::nullopt : std::optional(entry);
        entry.data.push_back(byte);
    }
    // The first two data bytes form the number big-endian, for example 0x01 0x02 → 258. They stay
    // in data as sent.
    if (entry.commandByte == kExtendedCommandByte && entry.data.size() >= 2) {
        entry.extended = true;
        entry.number = static_cast<uint16_t>((entry.data[0] << 8) | entry.data[1]);
    }
    uint8_t check = 0;
    if (!take(check))
        return stop ? std::nullopt : std::optional(entry);
    // The checksum covers the delimiter through the last data byte: the preambles in front and the
    // check byte at the end are left out.
    std::span<const uint8_t> frame(entry.raw.data() + entry.preambles,
                                   entry.raw.size() - entry.preambles - 1);
    // NotAddressed is provisional; Dispatch turns it into Taken when a device takes the frame.
    entry.outcome = Checksum(frame) == check ? LoggedRequest::Outcome::NotAddressed
                                             : LoggedRequest::Outcome::BadChecksum;
    return entry;
}

std::optional<Answer> Simulator::Dispatch(LoggedRequest& entry) {
    if (entry.outcome != LoggedRequest::Outcome::NotAddressed)
        return std::nullopt;

    Request request;
    request.longFrame = entry.delimiter == kLongDelimiter;
    request.broadcast = request.longFrame && AllZero(entry.address);
    request.address = entry.address;
    request.commandByte = entry.commandByte;
    request.number = entry.number;
    request.extended = entry.extended;
    request.frameData = entry.data;
    // frameData keeps every byte as sent, while data drops the two number bytes of an extended
    // command.
    request.data.assign(entry.data.begin() + (entry.extended ? 2 : 0), entry.data.end());

    // The lock is held through Respond, so WithDevice, AddFault and ReplaceDevice cannot change a
    // device while it answers.
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        Device& device = *devices_[i];
        std::optional<Answer> answer;
        if (request.broadcast) {
            // Find device: every device may answer; the first one that does wins.
            if (request.number != kFindDeviceCommand || request.extended)
                break;
            answer = Respond(device, request, entry.delimiter, true);
            if (!answer)
                continue;
        } else {
            // The first device whose address matches takes the frame even when Respond gives no
            // answer (a silent device), and the devices after it are not asked.
            if (!device.TakesAddress(request.address))
                continue;
            answer = Respond(device, request, entry.delimiter, false);
        }
        entry.outcome = LoggedRequest::Outcome::Taken;
        entry.device = static_cast<int>(i);
        entry.answered = answer.has_value();
        if (answer)
            entry.answer = answer->bytes;
        return answer;
    }
    return std::nullopt;
}

// Rounding up means poll's own time-out never ends before time. Returns false as soon as the wake
// is signalled. When poll returns early with EINTR, the loop waits again for the rest of the time.
bool Simulator::SleepUntil(Clock::time_point time) {
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(time - Clock::now());
        pollfd fd{wake_, POLLIN, 0};
        int n = poll(&fd, 1, static_cast<int>(std::max<long>(0, left.count())));
        if (n > 0 && (fd.revents & POLLIN))
            return false;
        if (left.count() <= 0 || (n == 0 && Clock::now() >= time))
            return true;
    }
}

// On EAGAIN it waits for room on the master or for the wake. A hard write error drops the rest of
// the answer but returns true so that Serve keeps running. False comes only from a stop or a
// failing poll.
bool Simulator::Write(const uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t n = write(pty_.MasterFd(), bytes, count);
        if (n > 0) {
            bytes += n;
            count -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            std::cerr << "hartsim: write to the line failed: " << std::strerror(errno) << '\n';
            return true; // the answer is lost, the server goes on
        }
        pollfd fds[2] = {{wake_, POLLIN, 0}, {pty_.MasterFd(), POLLOUT, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return false;
        if (fds[0].revents & POLLIN)
            return false;
    }
    return true;
}

} // namespace hartsim
