// The voltage-output page's coefficients A and B and the calibration at
// 1 V and 5 V, for which the output is switched to "1.0-5.0В" and back.
#include "VoltageOutputPage.h"
#include "VoltageOutputTexts.h"

#include "DeviceAction.h"
#include "Ombrel_PRG.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vo = ombrel::voltageoutput;
using namespace ombrel::voltageoutput::texts;

namespace {

const char* const kCalibrationCaption = "Градуировка напряжения";
const char* const kSwitchError = "Ошибка установки типа унифицированного сигнала. Проверти связь с "
                                 "прибором и попробуйте еще раз.";
const char* const kPreviousTypeError =
    "Ошибка установки предыдущего типа унифицированного сигнала. "
    "Самостоятельно измените тип на требуемый.";

} // namespace

// -------------------------------------------------------- coefficients

bool TVoltageOutputPage::ReadCoefficients(TDeviceAction& action) {
    const uint8_t slot = action.Slot();
    const bool block = Form.DeviceTypeOf(slot) == ombrel::kTypeE330;
    const bool ok = action.Command(
        [block](CHARTDevice& d) {
            return block ? d.ReadPressureCalibration(vo::kCoefficientType) : d.GetCalibrK();
        },
        true);
    if (ok) {
        const auto& k = Form.Device(slot).FCalibrK;
        FCoefficients[slot] = {k.A, k.B};
    }
    return ok;
}

void TVoltageOutputPage::ShowCoefficients(uint8_t slot) {
    // A procedure bound to a device that is no longer selected shows nothing.
    const DeviceKey device = KeyOf(slot);
    if (!IsSelected(device))
        return;
    TedaCalibrVoltageCoeffA->setText(Text(ombrel::CoefficientText(FCoefficients[slot].a)));
    TedaCalibrVoltageCoeffB->setText(Text(ombrel::CoefficientText(FCoefficients[slot].b)));
    FCoefficientsShownFor = device;
}

// The device's buffer and the page's copy take A and B.
void TVoltageOutputPage::StoreCoefficients(uint8_t slot, vo::Coefficients k) {
    Form.Device(slot).FCalibrK = {k.a, k.b};
}

bool TVoltageOutputPage::WriteCoefficients(TDeviceAction& action, vo::Coefficients k) {
    const uint8_t slot = action.Slot();
    const vo::Coefficients before = FCoefficients[slot];
    const bool block = Form.DeviceTypeOf(slot) == ombrel::kTypeE330;
    StoreCoefficients(slot, k);
    const bool ok = action.Command(
        [block](CHARTDevice& d) {
            return block ? d.WritePressureCalibration(vo::kCoefficientType) : d.SetCalibrK();
        },
        true);
    // A refused write leaves the device's values: so does the buffer.
    StoreCoefficients(slot, ok ? k : before);
    if (ok)
        FCoefficients[slot] = k;
    return ok;
}

void TVoltageOutputPage::TsbCalibrVoltageCoeffReadClick() {
    TDeviceAction action(Form);
    if (!action.Begin())
        return;
    LockUnifiedSignalPage();
    if (action.Connected())
        ReadCoefficients(action);
    if (action.Finish())
        ShowCoefficients(action.Slot());
    UnlockUnifiedSignalPage();
}

void TVoltageOutputPage::TsbCalibrVoltageCoeffWriteClick() {
    TDeviceAction action(Form);
    if (!action.Begin())
        return;
    LockUnifiedSignalPage();
    const uint8_t slot = action.Slot();
    // Only values a read (or a calibration) of the selected device showed go
    // out, compared with what that read gave.
    const bool read = IsSelected(FCoefficientsShownFor) && FCoefficientsShownFor == KeyOf(slot);
    if (action.Connected() && !read) {
        ReportNotRead();
        action.Fail();
    }
    float a = 0;
    float b = 0;
    const bool parsedA = read && Form.ReadFloatFromEdit(TedaCalibrVoltageCoeffA, a);
    const bool parsedB = read && Form.ReadFloatFromEdit(TedaCalibrVoltageCoeffB, b);
    if (action.Connected() && parsedA && parsedB) {
        const vo::Coefficients stored = FCoefficients[slot];
        const bool changedA = ombrel::CoefficientChanged(a, stored.a);
        const bool changedB = ombrel::CoefficientChanged(b, stored.b);
        if (changedA || changedB)
            WriteCoefficients(action, {changedA ? a : stored.a, changedB ? b : stored.b});
    }
    action.Finish();
    UnlockUnifiedSignalPage();
}

// --------------------------------------------------------- calibration

// The output switched to "1.0-5.0В" through the page's own read and write,
// the code it had saved (once). False, after the abort and its box, when the
// device did not take the code.
bool TVoltageOutputPage::SwitchToCalibrationType() {
    TsbUnifiedSignalReadParametresClick();
    if (Form.VoltageCalibrationSavedType() == 0) {
        Form.VoltageCalibrationSavedType() = ShownType();
        FSavedTypeDevice = KeyOf(Form.SelectedSlot());
    }
    if (ShownType() == vo::kCalibrationType)
        return true;
    SelectType(vo::kCalibrationType);
    TsbUnifiedSignalWriteParametresClick();
    TsbUnifiedSignalReadParametresClick();
    if (ShownType() == vo::kCalibrationType)
        return true;
    TsbFixedVoltageCalibrationAbortClick();
    MessageBoxCentered(&Form, kSwitchError, kWarning, MB_OK | MB_ICONERROR);
    return false;
}

// A saved code whose device is gone from its slot goes nowhere: the box
// says so once and the code is dropped.
void TVoltageOutputPage::DropGoneSavedType() {
    if (Form.VoltageCalibrationSavedType() != 0 &&
        !HoldOrLetGo(FSavedTypeDevice, kPreviousTypeError, kWarning, MB_ICONERROR))
        Form.VoltageCalibrationSavedType() = 0;
}

// The calibration points of the procedure's device (the selected one at a
// first press, the bound one after), switching its output to "1.0-5.0В"
// when it has another type (a saved type that survived a shown-again page).
// Nothing when the switch failed or cannot be made.
std::optional<vo::Points> TVoltageOutputPage::CalibrationPoints(uint8_t slot) {
    // One saved code at a time: another device's stays until restored.
    const DeviceKey device = KeyOf(slot);
    if (Form.VoltageCalibrationSavedType() != 0 && !(FSavedTypeDevice == device)) {
        MessageBoxCentered(&Form,
                           QString("Тип унифицированного сигнала прибора по адресу %1 еще не "
                                   "восстановлен.")
                               .arg(FSavedTypeDevice.slot),
                           kWarning, MB_OK | MB_ICONWARNING);
        return std::nullopt;
    }
    const uint8_t type = Form.Device(slot).FParamCurrentOutLUMQ.OutputType;
    if (slot != Form.SelectedSlot()) {
        // The bound device as its last read or write left it; at another
        // type it is switched straight.
        if (type == vo::kCalibrationType || SetOutputType(device, vo::kCalibrationType))
            return vo::CalibrationPointsOf(vo::kCalibrationType);
        MessageBoxCentered(&Form, kSwitchError, kWarning, MB_OK | MB_ICONERROR);
        return std::nullopt;
    }
    // As the trim's, the points follow the type a read of the procedure's
    // device stored, not the list, which a selection in between empties.
    if (TypeRead(slot, FCalibrationDevice) && type == vo::kCalibrationType)
        return vo::CalibrationPointsOf(vo::kCalibrationType);
    if (!SwitchToCalibrationType())
        return std::nullopt;
    return vo::CalibrationPointsOf(ShownType());
}

void TVoltageOutputPage::TsbFixedVoltageCalibrationClick() {
    const bool second = Form.CalibratingVoltage() != 0;
    if (Form.TlbxDevicesList->currentRow() < 0)
        return;
    if (!Form.CheckExchangeIdle())
        return;
    if (Form.AdjustingVoltage()) {
        MessageBoxCentered(&Form,
                           "Идет идет подстройка выходного напряжения.\nЗавершите или прервите "
                           "подстройку.",
                           "Внимание!", MB_OK | MB_ICONERROR);
        return;
    }
    float measuredFirst = 0;
    float measuredSecond = 0;
    if (second && (!Form.ReadFloatFromEdit(TedaLoopVoltageFirst, measuredFirst) ||
                   !Form.ReadFloatFromEdit(TedaLoopVoltageSecond, measuredSecond)))
        return;
    // A procedure whose device is gone from its slot lets go of it.
    if (second && !SameDevice(FCalibrationDevice)) {
        TsbFixedVoltageCalibrationAbortClick();
        return;
    }
    const uint8_t slot = second ? FCalibrationDevice.slot : Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount)
        return;
    DropGoneSavedType();

    // The output at code 8: switched by a first start, or again when the
    // device no longer has it (a saved code that outlived a shown-again page).
    std::optional<vo::Points> points;
    if (!second && Form.VoltageCalibrationSavedType() == 0) {
        if (SwitchToCalibrationType())
            points = vo::CalibrationPointsOf(ShownType());
    } else {
        points = CalibrationPoints(slot);
    }
    if (!points)
        return;

    TDeviceAction action(
        Form, DeviceActionOptions().Steps(2).MoreStatus(false).Target(second ? slot : 255));
    if (!action.Begin())
        return;
    LockUnifiedSignalPage();
    if (!second)
        FCalibrationDevice = KeyOf(slot);
    const bool connected = action.Connected();
    bool r = false;
    bool complete = false;
    if (!second && connected) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{TsbFixedVoltageFirst, TsbFixedVoltageSecond,
                                             TedaLoopVoltageFirst, TedaLoopVoltageSecond})
            w->setEnabled(true);
        Form.CalibratingVoltage() = 1;
        MessageBoxCentered(&Form, Text(vo::ProcedurePrompt(*points, "Градуировка")),
                           kCalibrationCaption, MB_OK | MB_ICONINFORMATION);
        TsbFixedVoltageCalibration->setText("Градуировка");
        TsbFixedVoltageCalibration->setEnabled(true);
        TsbFixedVoltageCalibrationAbort->setEnabled(true);
        r = true;
    } else {
        if (connected)
            r = ReadCoefficients(action);
        action.Step();
        if (r) {
            ShowCoefficients(slot);
            const vo::Coefficients present = FCoefficients[slot];
            const std::optional<vo::Coefficients> calibrated = vo::CalibratedCoefficients(
                present.a, present.b, *points, measuredFirst, measuredSecond);
            if (!calibrated) {
                MessageBoxCentered(
                    &Form,
                    Text(ombrel::CalibrationRefusalText(
                        measuredFirst, measuredSecond,
                        "Значения измеренных напряжений не могут быть одинаковыми.")),
                    "Ошибка", MB_OK | MB_ICONERROR);
                action.Fail();
                r = false;
            } else {
                r = WriteCoefficients(action, *calibrated);
                action.Step();
                if (r) {
                    ShowCoefficients(slot);
                    r = action.Command([](CHARTDevice& d) { return d.C40_SetCurrent(0.0f); });
                    if (r)
                        FCalibrationFixedSet = false;
                    action.Step();
                }
            }
        }
        if (r) {
            MessageBoxCentered(&Form, "Градуировка напряжения прошла успешно.", kCalibrationCaption,
                               MB_OK | MB_ICONINFORMATION);
            complete = true;
        }
        Form.CalibratingVoltage() = 0;
    }
    action.Finish();
    if (complete || !r)
        TsbFixedVoltageCalibrationAbortClick();
}

void TVoltageOutputPage::CalibrationCleanUp() {
    Form.CalibratingVoltage() = 0;
    FCalibrationDevice = {};
    UnlockUnifiedSignalPage();
    for (QPushButton* b :
         {TsbFixedVoltageFirst, TsbFixedVoltageSecond, TsbFixedVoltageCalibrationAbort})
        b->setEnabled(false);
    TsbFixedVoltageCalibration->setText(kStart);
    for (QLineEdit* edit : {TedaLoopVoltageFirst, TedaLoopVoltageSecond}) {
        edit->setEnabled(false);
        edit->clear();
    }
}

void TVoltageOutputPage::TsbFixedVoltageCalibrationAbortClick() {
    const uint8_t saved = Form.VoltageCalibrationSavedType();
    DeviceKey savedDevice = FSavedTypeDevice;
    const bool restore = saved != 0 && saved != vo::kCalibrationType;
    // A device gone from its slot is let go with one box: the restore's when
    // its output was switched.
    const bool restoreSays = restore && savedDevice == FCalibrationDevice;
    HoldOrLetGo(FCalibrationDevice, restoreSays ? QString() : DeviceChangedText(FCalibrationDevice),
                kWarning);
    // A point the procedure set stays fixed no longer.
    if (FCalibrationFixedSet && FCalibrationDevice.Bound())
        SendFixedVoltage(0.0f, FCalibrationDevice.slot, kFixedOff);
    FCalibrationFixedSet = false;
    Form.VoltageCalibrationSavedType() = 0;
    FSavedTypeDevice = {};
    if (restore) {
        const bool held = HoldOrLetGo(savedDevice, {}, kWarning);
        if (!held || !RestoreSavedType(savedDevice, saved)) {
            MessageBoxCentered(&Form, kPreviousTypeError, kWarning, MB_OK | MB_ICONERROR);
            // A restore that failed on its device leaves the procedure as it
            // stands; a device that is gone is let go.
            if (held)
                return;
        }
    }
    CalibrationCleanUp();
}

// The saved code goes back to the device it came from: by the page's own
// read, write and read while that device is selected, else straight to it.
bool TVoltageOutputPage::RestoreSavedType(const DeviceKey& device, uint8_t saved) {
    if (device.slot == Form.SelectedSlot()) {
        TsbUnifiedSignalReadParametresClick();
        SelectType(saved);
        TsbUnifiedSignalWriteParametresClick();
        TsbUnifiedSignalReadParametresClick();
        return ShownType() == saved;
    }
    return SetOutputType(device, saved);
}

// The output type of a bound device that is not selected: 129 with the code,
// 128 to see it taken.
bool TVoltageOutputPage::SetOutputType(const DeviceKey& device, uint8_t code) {
    TDeviceAction action(Form, DeviceActionOptions().Target(device.slot).ReportConnectError());
    if (!action.Begin())
        return false;
    CHARTDevice& d = Form.Device(device.slot);
    const vo::OutputValues before = StoredValues(device.slot);
    d.FParamCurrentOutLUMQ.OutputType = code;
    if (!action.Command([](CHARTDevice& x) { return x.WriteLoopCurrentTypeOutput(); }))
        Store(device.slot, before);
    OutputReadBegins(device.slot);
    if (action.Command([](CHARTDevice& x) { return x.ReadParamCurrentOutLUMQ(); }))
        OutputRead(device.slot);
    return action.Finish() && d.FParamCurrentOutLUMQ.OutputType == code;
}

void TVoltageOutputPage::CalibrationPoint(bool second) {
    const bool armed = Form.CalibratingVoltage() != 0;
    const uint8_t target = armed ? FCalibrationDevice.slot : ombrel::kNoSlot;
    if (target == ombrel::kNoSlot && Form.TlbxDevicesList->currentRow() < 0)
        return;
    if (target != ombrel::kNoSlot && !SameDevice(FCalibrationDevice)) {
        TsbFixedVoltageCalibrationAbortClick();
        return;
    }
    const uint8_t slot = target != ombrel::kNoSlot ? target : Form.SelectedSlot();
    if (slot >= TTMainForm::kSlotCount || !Form.CheckExchangeIdle())
        return;
    const std::optional<vo::Points> points = CalibrationPoints(slot);
    if (!points)
        return;
    const float volts = second ? points->second : points->first;
    FCalibrationFixedSet = true;
    if (SendFixedVoltage(volts, slot, Text(vo::FixedPointText(volts)))) {
        QLineEdit* edit = second ? TedaLoopVoltageSecond : TedaLoopVoltageFirst;
        edit->setFocus();
        edit->selectAll();
    }
}

void TVoltageOutputPage::TsbFixedVoltageFirstClick() {
    CalibrationPoint(false);
}

void TVoltageOutputPage::TsbFixedVoltageSecondClick() {
    CalibrationPoint(true);
}
