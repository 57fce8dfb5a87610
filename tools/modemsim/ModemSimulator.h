// A simulated RM-45/T2 modem on a line: a pseudo-terminal of its own, or a
// hartsim line shared with simulated HART devices (a request that starts with
// ':' is the modem's, 0xFF preambles are the devices'), so one port carries
// both as on a real loop. The code under test opens SlavePath() like a
// serial port.
//
//     modemsim::ModemSimulator modem;                  // a pty of its own
//     hartsim::Simulator line; modemsim::ModemSimulator modem(line);  // shared
//     modem.WithModem([](modemsim::ModemState& s) { s.value = "1.5"; });
//     modemsim::ModemFault f;
//     f.command = 42;
//     f.field = "ABC";                                 // an odd hex field
//     modem.AddFault(f);
//     modem.Commands();   // ";0;", ";1;0;", ... in order
#pragma once

#include "Modem.h"

#include "hartsim/Simulator.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace modemsim {

// 9600 baud, ten bits a character; the modem starts its reply a few
// milliseconds after the request's CR.
hartsim::Pacing ModemPacing();

struct ModemOptions {
    std::string linkPath; // symbolic link to the slave, made and removed (optional)
    bool pacing = false;  // replies at 9600 baud
};

// The requests the modem took off the line, oldest first.
using ModemLog = hartsim::EntryLog<ModemRequest>;

class ModemSimulator {
public:
    // Serves a pseudo-terminal of its own. Throws std::system_error when the
    // pseudo-terminal cannot be made.
    explicit ModemSimulator(ModemOptions options = {});
    // Joins a HART line; taken off it again when destroyed (the line must
    // outlive the modem).
    explicit ModemSimulator(hartsim::Simulator& line, bool pacing = false);
    ~ModemSimulator();
    ModemSimulator(const ModemSimulator&) = delete;
    ModemSimulator& operator=(const ModemSimulator&) = delete;

    const std::string& SlavePath() const { return line_->SlavePath(); }
    hartsim::Simulator& Line() { return *line_; }

    // Runs f(ModemState&) under the modem's lock and returns its result.
    template <typename F>
    decltype(auto) WithModem(F&& f) {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(state_);
    }
    void AddFault(ModemFault fault);
    void ClearFaults();
    void SetPacing(bool on);

    ModemLog& Log() { return log_; }
    std::vector<ModemRequest> Requests() const { return log_.Entries(); }
    // The command texts (";40;0;") of the requests taken, in order.
    std::vector<std::string> Commands() const;
    bool WaitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(2)) const {
        return log_.WaitFor(count, timeout);
    }

private:
    void Attach();

    std::unique_ptr<hartsim::Simulator> own_;
    hartsim::Simulator* line_ = nullptr;
    mutable std::mutex mutex_; // state_, pacing_
    ModemState state_;
    bool pacing_ = false;
    ModemLog log_;
};

} // namespace modemsim
