// hartsim: simulated HART field devices on a pseudo-terminal, for trying the
// program or the library without a modem and an instrument.
#include "DeviceSpec.h"
#include "Models.h"
#include "Simulator.h"
#include "modemsim/ModemSimulator.h"

#include <csignal>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Filled by the option lambdas in the order the arguments come; --device and --demo both append,
// so devices keep the command-line order.
struct Settings {
    std::string link;
    std::vector<hartsim::DeviceSpec> devices;
    bool pace = false;
    bool modem = false;
    bool help = false;
};

struct Option {
    const char* name;
    const char* argument; // null: the option takes none
    const char* help;
    // Gets the settings, the value (empty for options that take none) and an error string to fill;
    // returning false stops parsing, and ParseArguments puts the option name before the error.
    std::function<bool(Settings&, const std::string&, std::string&)> apply;
};

const std::vector<Option>& Options() {
    // Built once on first use; ParseArguments and PrintHelp both walk this list, so accepted names
    // and the help text come from the same entries.
    static const std::vector<Option> options = {
        {"--link", "PATH", "make PATH a symbolic link to the pseudo-terminal (required)",
         [](Settings& s, const std::string& v, std::string&) {
             s.link = v;
             return true;
         }},
        {"--device", "SPEC", "add a device described by SPEC (see below); may be repeated",
         [](Settings& s, const std::string& v, std::string& error) {
             hartsim::DeviceSpec spec;
             if (!hartsim::ParseDeviceSpec(v, spec, error))
                 return false;
             s.devices.push_back(std::move(spec));
             return true;
         }},
        {"--demo", nullptr,
         "add a device for every page at polling addresses 1 to 9: pressure (0xE0CA), "
         "temperature (0xE19A), one relay (0xE30D), two relays with a current and with a "
         "voltage output (0xE330), 0xE30E, 0xE0CB variant 1, 0xE0E7 variant 3, 0xF962",
         [](Settings& s, const std::string&, std::string& error) {
             // Each demo text goes through the same parser as a --device value; a failing one
             // returns its error with the devices parsed before it already appended.
             for (const std::string& text : hartsim::DemoDevices()) {
                 hartsim::DeviceSpec spec;
                 if (!hartsim::ParseDeviceSpec(text, spec, error))
                     return false;
                 s.devices.push_back(std::move(spec));
             }
             return true;
         }},
        {"--pace", nullptr, "answer at the pace of a 1200-baud line",
         [](Settings& s, const std::string&, std::string&) {
             s.pace = true;
             return true;
         }},
        {"--modem", nullptr,
         "put a simulated RM-45/T2 modem on the line as well (its text requests "
         "start with ':')",
         [](Settings& s, const std::string&, std::string&) {
             s.modem = true;
             return true;
         }},
        {"--help", nullptr, "show this text",
         [](Settings& s, const std::string&, std::string&) {
             s.help = true;
             return true;
         }},
    };
    return options;
}

void PrintHelp(std::ostream& out) {
    out << "Usage: hartsim --link PATH [--device SPEC]... [--demo] [--pace] [--modem] [--help]\n\n"
           "Serves simulated HART field devices on a pseudo-terminal until SIGINT or\n"
           "SIGTERM. Open PATH (or the printed device path) as the serial port.\n\n"
           "Options:\n";
    for (const Option& o : Options()) {
        std::string left = std::string(o.name) + (o.argument ? std::string(" ") + o.argument : "");
        // Pads the name column to 16 characters, e.g. "--link PATH" (11) gets 5 spaces; a name of
        // 16 or more gets a single space.
        out << "  " << left << std::string(left.size() < 16 ? 16 - left.size() : 1, ' ') << o.help
            << "\n";
    }
    out << "\nSPEC is a list of key=value separated by commas, e.g.\n"
           "  poll=1,type=0xE19A,id=0x000123,urev=7,drev=2,srev=3,hrev=1,tag=PT-101\n"
           "Numbers are decimal or hexadecimal with 0x. Keys:\n"
        << hartsim::DeviceSpecKeys()
        << "Without --device or --demo one default device answers at polling address 0.\n";
}

bool ParseArguments(int argc, char** argv, Settings& settings, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        // Only arguments starting with "--" are split, at the first '=', so
        // "--device=poll=1,tag=A" keeps "poll=1,tag=A" whole as the value.
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        }
        const Option* option = nullptr;
        for (const Option& o : Options())
            if (arg == o.name)
                option = &o;
        if (!option) {
            error = "unknown option " + arg;
            return false;
        }
        // Here arg equals the option name exactly, so the character after the name is '\0' for
        // "--link" and '=' for "--link="; the explicit empty form does not take the next argument.
        if (option->argument && value.empty() && argv[i][std::strlen(option->name)] != '=') {
            if (i + 1 >= argc) {
                error = arg + " needs " + option->argument;
                return false;
            }
            value = argv[++i];
        }
        if (!option->apply(settings, value, error)) {
            error = arg + ": " + error;
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    std::string error;
    // Usage errors exit with 2, failures while running with 1.
    if (!ParseArguments(argc, argv, settings, error)) {
        std::cerr << "hartsim: " << error << "\n(hartsim --help explains the options)\n";
        return 2;
    }
    // Checked only after the whole command line is parsed, so an unknown option fails even next to
    // --help.
    if (settings.help) {
        PrintHelp(std::cout);
        return 0;
    }
    if (settings.link.empty()) {
        std::cerr << "hartsim: --link PATH is required\n";
        return 2;
    }
    // A default-constructed spec, so the simulator always has at least one device.
    if (settings.devices.empty())
        settings.devices.emplace_back();

    // The server thread inherits this mask, so the signals reach sigwait.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        hartsim::SimulatorOptions options;
        options.linkPath = settings.link;
        options.pacing.enabled = settings.pace;
        hartsim::Simulator simulator(options);
        for (const hartsim::DeviceSpec& spec : settings.devices) {
            // AddDevice takes only the profile; the stored values are applied afterwards through
            // WithDevice on the returned index.
            std::size_t index = simulator.AddDevice(spec.profile);
            simulator.WithDevice(index, [&](hartsim::Device& d) { spec.ApplyStores(d); });
        }
        std::unique_ptr<modemsim::ModemSimulator> modem;
        if (settings.modem)
            modem = std::make_unique<modemsim::ModemSimulator>(simulator, settings.pace);
        // std::endl flushes, so a script reading stdout gets the path before the process blocks.
        std::cout << simulator.SlavePath() << std::endl;
        int received = 0;
        sigwait(&signals, &received);
        simulator.Stop();
        // The modem's destructor calls back into the simulator, so it is destroyed here while the
        // simulator still exists.
        modem.reset();
    } catch (const std::exception& e) {
        std::cerr << "hartsim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
