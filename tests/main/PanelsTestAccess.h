// Reads and sets the main window's and the options dialog's private state for
// the tests of the status lamps, the additional status, the model layout,
// the sensor codes and the options dialog.
#pragma once

#include "Ombrel_PRG.h"
#include "Parameters.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class PanelsTestAccess {
public:
    explicit PanelsTestAccess(TTMainForm& form) : f(form) {}

    CHARTDevice& Device(uint8_t slot) { return f.FDevices[slot]; }
    void ShowStatusValue(int32_t status) { f.ShowFieldDeviceStatusValue(status); }
    int32_t LastFieldDeviceStatus() const { return f.FLastFieldDeviceStatus; }
    int32_t ColdStartLit() const { return f.FColdStartLit; }
    void SetModes(bool service, bool editing) {
        f.FServiceMode = service;
        f.FEditingMode = editing;
    }
    void SetVoltageOutput(bool on) { f.FVoltageOutput = on; }
    int32_t& AutoAdditionalDeviceStatus() { return f.FAutoAdditionalDeviceStatus; }
    int32_t& AutoReadDeviceParametres() { return f.FAutoReadDeviceParametres; }
    int32_t RtsAuto() const { return f.FRtsAuto; }
    const std::array<std::vector<uint8_t>, 11>& UnitCodeLists() const { return f.FUnitCodeLists; }
    std::vector<std::pair<uint8_t, std::string>> SensorCodes() const {
        std::vector<std::pair<uint8_t, std::string>> rows;
        for (const auto& row : f.FSensorCodes)
            rows.emplace_back(row.Code, row.Name);
        return rows;
    }

    static int32_t LoadedCountOfRepeat(const TTParametersForm& d) { return d.FLoadedCountOfRepeat; }
    static int32_t NewCountOfRepeat(const TTParametersForm& d) { return d.FNewCountOfRepeat; }

private:
    TTMainForm& f;
};

#include "ProgramDataFolder.h"
#include "ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <memory>

namespace panelstest {

// A main window in a data folder of its own, every box answered by a script.
// Without the library the device objects fail every call (one notice box).
class WindowFixture : public ::testing::Test {
protected:
    explicit WindowFixture(bool withLibrary = false) : data_(withLibrary) {}

    TTMainForm& Create(const QStringList& arguments = {}) {
        LibraryNoticePending = true;
        previousNotifier_ = InstallMissingLibraryNotice();
        form_ = std::make_unique<TTMainForm>(arguments);
        SetLibraryNotifier(std::move(previousNotifier_));
        boxes_.Clear();
        return *form_;
    }
    void TearDown() override { form_.reset(); }

    testsupport::ProgramDataFolder data_;
    ScriptedMessageBoxes boxes_;
    LibraryNotifier previousNotifier_;
    std::unique_ptr<TTMainForm> form_;
};

} // namespace panelstest
