// The program on a simulated HART line, for end-to-end tests of the main
// window: a data folder of its own (ProgramDataFolder) holding the real libHART.so
// and a HART.ini of short time-outs, simulated devices on a pseudo-terminal
// offered as a port (OMBREL_EXTRA_PORTS) and selected in TcmbHARTPortName,
// scripted message boxes, and the main window built on all that.
//
//     testsupport::ProgramLine line;            // or ProgramLine(1): one attempt
//     line.Add(profile);                        // before or after Start()
//     line.Start();                             // builds the window
//     line.Identify(3);                         // command 0 at address 3, listed
//     line.Select(3);                           // the user's click on its line
//     ... line.form() ... line.boxes() ... line.state().ExchangeBusy() ...
//
// Needs the test program linked with hartsim_lib and ombrel_app, and a
// QApplication (tests/main/TestMain.cpp). The window is destroyed first at
// the end, which stops and joins the exchange thread.
#pragma once

#include "EnvGuard.h"
#include "HartLine.h"
#include "MonitorPage.h"
#include "ParametersPage.h"
#include "ProgramDataFolder.h"

#include "Ombrel_PRG.h"
#include "ScriptedMessageBoxes.h"
#include "TThreadExchange.h"
#include "TextCodec.h"

#include "hartsim/Models.h"
#include "hartsim/Simulator.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// The main window's private state, for the checks of the tests.
class ProgramLineAccess {
public:
    explicit ProgramLineAccess(TTMainForm& form) : f(form) {}
    CHARTDevice& Device(uint8_t slot) { return f.FDevices[slot]; }
    int32_t ExchangeBusy() const { return f.FExchangeBusy; }
    int32_t ThreadRunning() const { return f.FThreadRunning; }
    int32_t ThreadFinished() const { return f.FThreadFinished; }
    int32_t SearchMode() const { return f.FSearchMode; }
    TObmenThread* ExchangeThread() const { return f.FExchangeThread; }
    QTreeWidgetItem* MonitorListItem() const { return f.MonitorPage()->FMonitorListItem; }
    QString MainCaption() const { return f.FMainCaption; }
    bool VoltageOutput() const { return f.FVoltageOutput; }
    void SetVoltageOutput(bool on) { f.FVoltageOutput = on; }
    int32_t ColdStartLit() const { return f.FColdStartLit; }
    uint64_t ColdStartTime() const { return f.FColdStartTime; }
    void SetMonitorMode(bool on) { f.FMonitorMode = on ? 1 : 0; }
    void SetTrimMeasureMode(bool on) { f.FTrimMeasureMode = on ? 1 : 0; }
    void SetPollPeriodMs(int32_t ms) { f.FPollPeriodMs = ms; }
    void SetExchangeBusy(bool on) { f.FExchangeBusy = on ? 1 : 0; }
    void SetAutoReadDeviceParametres(bool on) { f.FAutoReadDeviceParametres = on ? 1 : 0; }
    int32_t& SerialNoStart() { return f.FSerialNoStart; }
    int32_t& SerialNoAuto() { return f.FSerialNoAuto; }

    // The Parameters page's state and what its reads leave on the window.
    bool ParametersReadDone() const { return f.ParametersPage()->ParametersReadDone; }
    ombrel::ParametersUnlockMask& ParametersUnlockMask() {
        return f.ParametersPage()->ParametersUnlockMask;
    }
    uint8_t LastPvUnitCode() const { return f.FLastPvUnitCode; }
    uint8_t LastQvUnitCode() const { return f.FLastQvUnitCode; }
    uint8_t CurrentSensorCode() const { return f.FCurrentSensorCode; }
    int32_t SensorEditsFilled() const { return f.FSensorEditsFilled; }
    int32_t HoldInputsEnabled() const { return f.FHoldInputsEnabled; }
    void SetServiceMode(bool on) { f.FServiceMode = on ? 1 : 0; }

private:
    TTMainForm& f;
};

namespace testsupport {

// The requests of one command that the simulated line received, in order.
inline std::vector<hartsim::LoggedRequest> RequestsOf(hartsim::Simulator& sim, int command) {
    std::vector<hartsim::LoggedRequest> out;
    for (const hartsim::LoggedRequest& r : sim.Requests())
        if (r.number == command)
            out.push_back(r);
    return out;
}

// A simulated device of an expanded type and revisions at a polling address
// (its device identifier derived from the address).
inline hartsim::DeviceProfile TypeProfile(uint8_t address, uint16_t type, uint8_t deviceRev = 1,
                                          uint8_t hardwareRev = 1) {
    hartsim::DeviceProfile p;
    p.pollingAddress = address;
    p.expandedType = type;
    p.deviceId = 0x800 + address;
    p.deviceRevision = deviceRev;
    p.hardwareRevision = hardwareRev;
    return p;
}

class ProgramLine {
public:
    // countOfRepeat: the attempts of every exchange (1 for address walks,
    // where every silent address costs one read time-out per attempt).
    explicit ProgramLine(int countOfRepeat = 2) : ProgramLine(ShortTimeoutsIni(countOfRepeat)) {}
    // A HART.ini of the caller's (a paced line needs read time-outs that
    // cover a frame's time at 1200 baud).
    explicit ProgramLine(const std::string& hartIni) : data_(true, hartIni) {
        env_.Set("OMBREL_EXTRA_PORTS", sim_.SlavePath().c_str());
    }
    ~ProgramLine() {
        DestroyWindow();
        QCoreApplication::processEvents();
        DeviceTypeNames.clear();
    }
    ProgramLine(const ProgramLine&) = delete;
    ProgramLine& operator=(const ProgramLine&) = delete;

    // Builds the main window (with the command-line arguments given) and
    // selects the simulated line's port.
    void Start(const QStringList& arguments = {}) {
        Create(arguments);
        // The loop-current tab takes its start-up state 100 ms after the
        // window is made; no user selects a device before that.
        WaitUntil([this] { return !form_->TimerShowPageCurrent->isActive(); });
    }

    // The main window made on the line's port, its start-up timers still
    // running.
    void Create(const QStringList& arguments = {}) {
        form_ = std::make_unique<TTMainForm>(arguments);
        state_ = std::make_unique<ProgramLineAccess>(*form_);
        SelectPort(QString::fromStdString(sim_.SlavePath()));
    }

    // Destroys the main window (as the program's exit does).
    void DestroyWindow() {
        state_.reset();
        form_.reset();
    }

    // Selects the port by name, adding it to the box when it is not listed
    // (a port that cannot be opened).
    void SelectPort(const QString& name) {
        QComboBox* ports = form_->TcmbHARTPortName;
        int index = ports->findText(name);
        if (index < 0) {
            ports->addItem(name);
            index = ports->count() - 1;
        }
        ports->setCurrentIndex(index);
    }

    std::size_t Add(const hartsim::DeviceProfile& profile) { return sim_.AddDevice(profile); }

    // A device as a device spec describes it (its profile and its stores).
    std::size_t Add(const hartsim::DeviceSpec& spec) {
        const std::size_t index = sim_.AddDevice(spec.profile);
        sim_.WithDevice(index, [&](hartsim::Device& d) { spec.ApplyStores(d); });
        return index;
    }

    // A device of a named model (hartsim/Models.h) at a polling address.
    std::size_t AddModel(const std::string& model, uint8_t address) {
        return Add(ModelSpec(model, address, 0x400 + address));
    }

    // Another transmitter of a named model, with its own device identifier,
    // in the place (and at the polling address) of the simulated device
    // `index`, without a search.
    void SwapModel(std::size_t index, const std::string& model, uint32_t deviceId) {
        const uint8_t address =
            sim_.WithDevice(index, [](hartsim::Device& d) { return d.profile.pollingAddress; });
        const hartsim::DeviceSpec spec = ModelSpec(model, address, deviceId);
        sim_.ReplaceDevice(index, spec.profile);
        sim_.WithDevice(index, [&](hartsim::Device& d) { spec.ApplyStores(d); });
    }

    // Identifies the device at the slot's polling address on the slot's
    // object and reads its identity record (as a search and the selection of
    // its line do), lists it as found and selects its line.
    bool Identify(uint8_t slot) {
        CHARTDevice& device = state_->Device(slot);
        const std::string port = "\\\\.\\" + sim_.SlavePath();
        const bool ok =
            device.ConnectMEx(port.c_str(), slot, 1) != 0 && device.ReadUniqueIdentifier(slot) != 0;
        device.Disconnect();
        if (ok) {
            device.FFound = 1;
            form_->AddDeviceToList(slot);
            form_->TlbxDevicesList->setCurrentRow(device.FListIndex);
        }
        return ok;
    }

    // The user's choice of the slot's line in the device list (the device
    // selection runs: identification, identity, layout). False when the slot
    // is not listed.
    bool Select(uint8_t slot) {
        const int line = state_->Device(slot).FListIndex;
        if (!state_->Device(slot).FFound || line < 0 || line >= form_->TlbxDevicesList->count())
            return false;
        form_->TlbxDevicesList->setCurrentRow(line);
        form_->TlbxDevicesListClick();
        return true;
    }

    // The numbers of the commands the devices received since the log was
    // last cleared (the extended number for command 31).
    std::vector<int> Commands() const {
        std::vector<int> out;
        for (const hartsim::LoggedRequest& r : sim_.Requests())
            out.push_back(r.number);
        return out;
    }

    // Processes the window's events until pred holds or the time is up.
    bool WaitUntil(const std::function<bool()>& pred,
                   std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Processes the window's events for a while.
    void Pump(std::chrono::milliseconds time) {
        WaitUntil([] { return false; }, time);
    }

    TTMainForm& form() { return *form_; }
    ProgramLineAccess& state() { return *state_; }
    ScriptedMessageBoxes& boxes() { return boxes_; }
    hartsim::Simulator& sim() { return sim_; }
    const std::string& port() const { return sim_.SlavePath(); }
    const std::string& dataFolder() const { return data_.folder(); }

private:
    static hartsim::DeviceSpec ModelSpec(const std::string& model, uint8_t address,
                                         uint32_t deviceId) {
        hartsim::DeviceSpec spec;
        spec.profile.pollingAddress = address;
        spec.profile.deviceId = deviceId;
        if (!hartsim::ApplyModel(model, spec))
            throw std::invalid_argument("no simulated model " + model);
        return spec;
    }

    ProgramDataFolder data_;
    EnvGuard env_;
    hartsim::Simulator sim_;
    ScriptedMessageBoxes boxes_;
    std::unique_ptr<TTMainForm> form_;
    std::unique_ptr<ProgramLineAccess> state_;
};

} // namespace testsupport
