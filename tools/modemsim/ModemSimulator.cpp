/*
 * Puts a ModemState on a hartsim line as its text station: bytes from ':' up to the CR are handed
 * to the callback, which runs Respond under the mutex and logs every entry. Bytes go back to the
 * line only for Answered requests, with the fault delay and, when pacing is on, modem timing. One
 * constructor makes and owns a Simulator, the other borrows one; both end in Attach. The
 * destructor removes the station again.
 */
#include "ModemSimulator.h"

namespace modemsim {

hartsim::Pacing ModemPacing() {
    hartsim::Pacing p;
    p.enabled = true;
    // Ten bits at 9600 baud take 10/9600 s, about 1042 microseconds a character.
    p.byteTime = std::chrono::microseconds(1042);
    p.turnaround = std::chrono::milliseconds(5);
    return p;
}

ModemSimulator::ModemSimulator(ModemOptions options)
    : own_(std::make_unique<hartsim::Simulator>(
          hartsim::SimulatorOptions{options.linkPath, {}, {}})),
      line_(own_.get()), pacing_(options.pacing) {
    Attach();
}

ModemSimulator::ModemSimulator(hartsim::Simulator& line, bool pacing)
    : line_(&line), pacing_(pacing) {
    Attach();
}

ModemSimulator::~ModemSimulator() {
    line_->SetTextStation(std::nullopt);
}

void ModemSimulator::Attach() {
    hartsim::TextStation station;
    station.start = ':';
    station.end = '\r';
    // The callback holds this, so it must not outlive the modem; the destructor clears the station
    // for that reason.
    station.respond = [this](const std::vector<uint8_t>& request,
                             bool complete) -> std::optional<hartsim::TextStation::Reply> {
        std::string_view text(reinterpret_cast<const char*>(request.data()), request.size());
        ModemRequest entry;
        bool paced;
        {
            std::lock_guard lock(mutex_);
            entry = Respond(state_, text, complete);
            // Pacing is read under the same lock as the state, so SetPacing takes effect from the
            // next request.
            paced = pacing_;
        }
        std::optional<hartsim::TextStation::Reply> reply;
        if (entry.outcome == ModemRequest::Outcome::Answered) {
            reply.emplace();
            reply->bytes.assign(entry.reply.begin(), entry.reply.end());
            reply->delay = entry.delay;
            if (paced)
                reply->pacing = ModemPacing();
        }
        // Every request is logged, incomplete, ignored and malformed ones too, outside the modem
        // lock.
        log_.Add(std::move(entry));
        return reply;
    };
    line_->SetTextStation(std::move(station));
}

void ModemSimulator::AddFault(ModemFault fault) {
    WithModem([&](ModemState& s) { s.faults.push_back(std::move(fault)); });
}

void ModemSimulator::ClearFaults() {
    WithModem([](ModemState& s) { s.faults.clear(); });
}

void ModemSimulator::SetPacing(bool on) {
    std::lock_guard lock(mutex_);
    pacing_ = on;
}

std::vector<std::string> ModemSimulator::Commands() const {
    std::vector<std::string> texts;
    for (const ModemRequest& r : log_.Entries()) {
        // Only these two outcomes reached Field, so the list holds the commands the modem actually
        // carried out.
        if (r.outcome == ModemRequest::Outcome::Answered ||
            r.outcome == ModemRequest::Outcome::Silent)
            texts.push_back(r.CommandText());
    }
    return texts;
}

} // namespace modemsim
