/*
 * Builds one shared map from command number to handler list, filled once by each family's register
 * function and read through Find.
 */
#include "CommandTable.h"

#include "Families.h"

#include <stdexcept>
#include <string>

namespace hartsim {

CommandTable::CommandTable() {
    // The call order sets the order in which handlers sharing a number, such as 123, are asked.
    RegisterUniversal(*this);
    RegisterCommon(*this);
    RegisterMaker122(*this);
    RegisterFactory(*this);
    RegisterMaker138(*this);
}

void CommandTable::Add(CommandNumber number, Handler handler) {
    if (number == kExtendedCommandByte)
        throw std::logic_error("command 31 carries the extended commands; register their numbers");
    if (!handler)
        throw std::logic_error("empty handler for command " + std::to_string(number));
    handlers_[number].push_back(std::move(handler));
}

const std::vector<Handler>& CommandTable::Find(CommandNumber number) const {
    // A static empty list lets Find return a reference even for unregistered numbers.
    static const std::vector<Handler> none;
    auto it = handlers_.find(number);
    return it == handlers_.end() ? none : it->second;
}

const CommandTable& CommandTable::Instance() {
    // Built on first call only; C++ makes this static's initialisation happen once even with
    // concurrent callers.
    static const CommandTable table;
    return table;
}

} // namespace hartsim
