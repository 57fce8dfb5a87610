// The Parameters page's tests on a line of simulated models: the line with
// the installed Ombrel.ini's unit sections, and the commands a read sent.
#pragma once

#include "OmbrelSettings.h"
#include "ParametersPage.h"
#include "ProgramLine.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using testsupport::ProgramLine;

// The unit sections of the installed Ombrel.ini (scripts/data), as the
// program finds them: the lists the models are offered.
inline std::string UnitSectionsIni() {
    std::istringstream file(testsupport::ReadFile(OMBREL_SCRIPTS_DIR "/data/Ombrel.ini"));
    const std::string suffix = "_UNIT_CODE]";
    std::string ini;
    bool units = false;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("["))
            units = line.size() > suffix.size() && line.ends_with(suffix);
        if (units)
            ini += line + "\r\n";
    }
    EXPECT_FALSE(ini.empty());
    return ini;
}

// A line of simulated models, listed and the first one selected.
struct ModelLine {
    ProgramLine line;
    std::vector<std::size_t> devices;

    explicit ModelLine(std::initializer_list<std::pair<const char*, uint8_t>> models,
                       const std::string& ombrelIni = UnitSectionsIni()) {
        for (const auto& [model, address] : models)
            devices.push_back(line.AddModel(model, address));
        testsupport::WriteFile(line.dataFolder() + ombrel::kOmbrelIniName, ombrelIni);
        line.Start();
        for (const auto& model : models)
            EXPECT_TRUE(line.Identify(model.second)) << model.first;
        EXPECT_TRUE(line.Select(models.begin()->second));
        line.sim().Log().Clear();
        line.boxes().Clear();
    }
    TTMainForm& form() { return line.form(); }
    TParametersPage& page() { return *line.form().ParametersPage(); }
    void Read() {
        line.sim().Log().Clear();
        page().TsbDeviceParametersReadParametresClick();
    }
};

// The commands of a read, 125 with its block number.
inline std::vector<std::string> Sent(hartsim::Simulator& sim) {
    std::vector<std::string> out;
    for (const hartsim::LoggedRequest& r : sim.Requests()) {
        std::string text = std::to_string(r.number);
        if (r.number == 125 && !r.data.empty())
            text += "/" + std::to_string(r.data[0]);
        out.push_back(text);
    }
    return out;
}
