// modemsim: a simulated RM-45/T2 modem on a pseudo-terminal, for trying the
// program's modem tool without the modem. (hartsim --modem puts the same
// modem on a line of simulated HART devices.)
#include "ModemSimulator.h"

#include <csignal>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

namespace {

void PrintHelp(std::ostream& out) {
    out << "Usage: modemsim --link PATH [--value TEXT] [--temperature TEXT] [--pace] [--help]\n\n"
           "Serves a simulated RM-45/T2 modem on a pseudo-terminal until SIGINT or\n"
           "SIGTERM. Open PATH (or the printed device path) as the serial port.\n\n"
           "Options:\n"
           "  --link PATH       make PATH a symbolic link to the pseudo-terminal (required)\n"
           "  --value TEXT      the measured value the modem reports (default 12.5)\n"
           "  --temperature T   the modem's temperature (default 23.6)\n"
           "  --pace            answer at the pace of a 9600-baud line\n"
           "  --help            show this text\n";
}

} // namespace

int main(int argc, char** argv) {
    modemsim::ModemOptions options;
    std::string value = "12.5";
    std::string temperature = "23.6";
    // A plain parser: values are always the next argument, there is no "--option=value" form.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument whatever it is, so "--link --pace" makes "--pace" the link path.
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) {
                std::cerr << "modemsim: " << arg << " needs a value\n";
                return false;
            }
            into = argv[++i];
            return true;
        };
        // Acts at once, so options after --help are not checked.
        if (arg == "--help") {
            PrintHelp(std::cout);
            return 0;
        }
        bool ok = true;
        if (arg == "--link")
            ok = next(options.linkPath);
        else if (arg == "--value")
            ok = next(value);
        else if (arg == "--temperature")
            ok = next(temperature);
        else if (arg == "--pace")
            options.pacing = true;
        else {
            std::cerr << "modemsim: unknown option " << arg
                      << "\n(modemsim --help explains the options)\n";
            return 2;
        }
        if (!ok)
            return 2;
    }
    if (options.linkPath.empty()) {
        std::cerr << "modemsim: --link PATH is required\n";
        return 2;
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the modem is built so the threads it starts inherit the mask and the signals
    // reach sigwait.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        modemsim::ModemSimulator modem(options);
        // Set under the modem's lock after construction; until then requests get the ModemState
        // defaults.
        modem.WithModem([&](modemsim::ModemState& s) {
            s.value = value;
            s.temperature = temperature;
        });
        std::cout << modem.SlavePath() << std::endl;
        int received = 0;
        // Leaving the try destroys the modem, which clears its text station on its own line.
        sigwait(&signals, &received);
    } catch (const std::exception& e) {
        std::cerr << "modemsim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
