// Simulated HART field devices on one line, served on a pseudo-terminal. The
// code under test opens SlavePath() like a serial port and talks to the
// devices as a primary master.
#pragma once

#include "Device.h"
#include "Exchange.h"
#include "PseudoTerminal.h"
#include "RequestLog.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace hartsim {

// Line timing. Unpaced, the devices answer as fast as they can. Paced, a
// device answers no earlier than the request's own line time after its first
// byte, then waits the turnaround, then writes one byte every byteTime
// (1200 baud, 11-bit characters).
struct Pacing {
    bool enabled = false;
    std::chrono::microseconds byteTime{9167};
    std::chrono::milliseconds turnaround{20};
};

// Another station on the same line that speaks a text protocol of its own
// (the RM-45/T2 modem of tools/modemsim): its requests start with `start` and
// end with `end`, while HART frames (0xFF preambles, then a delimiter) go to
// the devices as before, so one port carries both as on a real loop.
struct TextStation {
    struct Reply {
        std::vector<uint8_t> bytes;
        std::chrono::milliseconds delay{0};
        Pacing pacing; // the station's own line speed
    };
    uint8_t start = ':';
    uint8_t end = '\r';
    // Longer requests are cut off and handed over as incomplete.
    std::size_t maxLength = 1024;
    // The request from its start byte up to and including its end byte;
    // complete is false when the line went quiet (or the length ran out)
    // before the end byte. Empty: no reply. Called on the server thread,
    // outside the simulator's lock.
    std::function<std::optional<Reply>(const std::vector<uint8_t>& request, bool complete)> respond;
};

struct SimulatorOptions {
    std::string linkPath; // symbolic link to the slave, made and removed (optional)
    Pacing pacing;
    // A frame whose next byte takes longer than this to arrive is dropped.
    std::chrono::milliseconds interByteTimeout{100};
};

class Simulator {
public:
    // Opens the pseudo-terminal and starts serving (no devices yet).
    // Throws std::system_error when the pseudo-terminal cannot be made.
    explicit Simulator(SimulatorOptions options = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    const std::string& SlavePath() const { return pty_.SlavePath(); }
    const std::string& LinkPath() const { return pty_.LinkPath(); }

    // Adds a device to the line; returns its index (0, 1, ... in order).
    std::size_t AddDevice(const DeviceProfile& profile);
    std::size_t DeviceCount() const;
    // Takes the device off the line and connects another in its place: the
    // new device keeps the index, and nothing of the one before.
    void ReplaceDevice(std::size_t index, const DeviceProfile& profile);

    // Runs f(Device&) under the simulator's lock and returns its result: the
    // way to read or change a device's profile, stores, status and faults
    // while the server runs. f must not call back into the simulator.
    template <typename F>
    decltype(auto) WithDevice(std::size_t index, F&& f) {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(*devices_.at(index));
    }

    void AddFault(std::size_t device, Fault fault);
    void ClearFaults(std::size_t device);
    void SetPacing(const Pacing& pacing);
    // Puts a text station on the line (empty: takes it off).
    void SetTextStation(std::optional<TextStation> station);

    // Answers, of the devices or of the text station, that found the master
    // already sending again before their last byte was written: two
    // stations' traffic on the wire at once.
    std::size_t Collisions() const { return collisions_; }

    // The requests received, oldest first.
    RequestLog& Log() { return log_; }
    std::vector<LoggedRequest> Requests() const { return log_.Entries(); }
    // Waits until the log holds at least count requests; false on time-out.
    bool WaitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(2)) const {
        return log_.WaitFor(count, timeout);
    }

    // Serving runs from construction; Stop ends it (waking the server at
    // once, whatever it waits for) and Start resumes it. Both may be called
    // more than once.
    void Start();
    void Stop();
    bool Running() const { return thread_.joinable(); }

private:
    using Clock = std::chrono::steady_clock;

    struct Input {
        uint8_t byte;
        Clock::time_point time;
    };
    enum class Next { Byte, Timeout, Stop };

    void Serve();
    // The next received byte, waiting until deadline (none: for ever).
    Next NextByte(std::optional<Clock::time_point> deadline, Input& in);
    // Reads up to the end of the next frame; empty when told to stop.
    std::optional<LoggedRequest> ReadFrame();
    // Finds the device, runs its command and builds the answer (under the lock).
    std::optional<Answer> Dispatch(LoggedRequest& entry);
    // Reads a text station's request from its start byte and answers it;
    // false when told to stop.
    bool ServeText(const TextStation& station, const Input& first);
    // Writes an answer to a request whose first byte came at `received`,
    // paced or at once; false when told to stop.
    bool WriteAnswer(const std::vector<uint8_t>& bytes, std::chrono::milliseconds delay,
                     const Pacing& pacing, Clock::time_point received, std::size_t requestBytes);
    // The master sent something that is not read yet.
    bool InputWaiting();
    // Waits until time; false when told to stop.
    bool SleepUntil(Clock::time_point time);
    bool Write(const uint8_t* bytes, std::size_t count);

    SimulatorOptions options_;
    PseudoTerminal pty_;
    int wake_ = -1; // eventfd that Stop signals

    mutable std::mutex mutex_; // devices_, options_.pacing
    std::vector<std::unique_ptr<Device>> devices_;
    std::optional<TextStation> station_;
    std::atomic<std::size_t> collisions_{0};

    RequestLog log_;
    std::deque<Input> pending_; // read from the line, not yet taken (server thread)
    std::thread thread_;
};

} // namespace hartsim
