// The handlers of every command the simulated devices know, by number.
#pragma once

#include "Command.h"

#include <map>
#include <vector>

namespace hartsim {

class CommandTable {
public:
    // Builds the table: every family registers its handlers once.
    CommandTable();

    // Registers a handler of a command (0 to 255, or an extended command
    // number of 256 and above). One number may have several handlers (123 is
    // shared by two families): they are asked in the order of registration
    // until one does not pass. Throws std::logic_error for command 31, which
    // only carries the extended numbers.
    void Add(CommandNumber number, Handler handler);

    // The handlers of a command, empty when none is registered.
    const std::vector<Handler>& Find(CommandNumber number) const;

    // The one table shared by every simulator.
    static const CommandTable& Instance();

private:
    std::map<CommandNumber, std::vector<Handler>> handlers_;
};

} // namespace hartsim
