// The Parameters page's tests on a line of simulated models: the line with
// an Ombrel.ini of unit sections, and the commands a read sent.
#pragma once

#include "OmbrelSettings.h"
#include "ParametersPage.h"
#include "ProgramLine.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using testsupport::ProgramLine;

// The unit sections of the test's Ombrel.ini: the pressure models are
// offered kPa, MPa, Pa, kgf/cm2 and bar, the temperature models degrees
// Celsius, mV, ohm, mA, per cent and mm.
inline std::string UnitSectionsIni() {
    const char* pressure = "1=12\n2=237\n3=11\n4=10\n5=7\n";
    const char* temperature = "1=32\n2=36\n3=37\n4=39\n5=57\n6=49\n";
    std::string ini;
    for (std::size_t i = 0; i < ombrel::kUnitCodeSections.size(); ++i)
        ini += std::string("[") + ombrel::kUnitCodeSections[i] + "]\n" +
               (i < 6 ? temperature : pressure);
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
