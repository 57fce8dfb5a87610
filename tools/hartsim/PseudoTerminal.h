// A pseudo-terminal pair: the simulator talks on the master side; the code
// under test opens the slave side by its path like any serial port.
#pragma once

#include <string>

namespace hartsim {

class PseudoTerminal {
public:
    // Opens the pair and, when linkPath is not empty, makes linkPath a
    // symbolic link to the slave (an existing link there is replaced; any
    // other file there is an error). Throws std::system_error on failure.
    explicit PseudoTerminal(const std::string& linkPath = {});
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int MasterFd() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }
    const std::string& LinkPath() const { return linkPath_; }

private:
    void Close();

    int master_ = -1;
    // Kept open (raw) for the pair's whole life, so that the master side
    // never sees a hang-up while no one else has the slave open.
    int slave_ = -1;
    std::string slavePath_;
    std::string linkPath_;
};

} // namespace hartsim
