// The Specific page's service procedures: the factory settings (reset and
// write), write protection and the administrator password, the
// cold-junction calibration and the indication test. Which procedure and
// command form a device takes, and the calibration's arithmetic, are the
// plain functions of ServiceDecisions.h.
#include "SpecificPage.h"

#include "ChangePassDialog.h"
#include "DeviceAction.h"
#include "Ombrel_PRG.h"
#include "PasswordDialog.h"
#include "ServiceDecisions.h"

#include "platform/Clock.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace {

// Caption of the calibration's error boxes and of the box that closes it; the status text and the
// 0 °C prompt carry their own wording.
const char* const kKxcCaption = "Калибровка КХС";

// The family's factory-settings command, reset or write. False when the user
// cancelled the password dialog: nothing was sent.
bool SendFactoryCommand(TTMainForm& form, TDeviceAction& action, ombrel::FactoryProcedure procedure,
                        bool reset) {
    // Each case issues one command whose lambda picks the reset or the write form by the captured
    // flag, so both factory buttons share this dispatch; the command's own result is not looked at
    // here but left in the action for the later steps and Finish.
    switch (procedure) {
    case ombrel::FactoryProcedure::Lumq:
        action.Command([reset](CHARTDevice& d) {
            return reset ? d.ResetToFactorySettings_LUMQ() : d.WriteFactorySettings_LUMQ();
        });
        break;
    case ombrel::FactoryProcedure::Password: {
        // Only this form asks anything, and it asks before any command, so a cancel leaves the
        // device untouched.
        const std::optional<uint32_t> password = form.AskAdminPassword();
        if (!password)
            return false;
        // ShortPassword narrows the 32-bit entry to the 16-bit value the _PASS commands take.
        const uint16_t value = ombrel::ShortPassword(*password);
        action.Command([reset, value](CHARTDevice& d) {
            return reset ? d.ResetToFactorySettings_PASS(value)
                         : d.WriteFactorySettings_PASS(value);
        });
        break;
    }
    case ombrel::FactoryProcedure::Guard:
        action.Command([reset](CHARTDevice& d) {
            // Both directions of the guarded form carry the same kFactoryGuardF962 argument.
            return reset ? d.C136_ResetToFactorySettings(ombrel::kFactoryGuardF962)
                         : d.C123_WriteFactoryParameters(ombrel::kFactoryGuardF962);
        });
        break;
    case ombrel::FactoryProcedure::Plain:
        action.Command([reset](CHARTDevice& d) {
            return reset ? d.ResetToFactorySettings() : d.WriteFactorySettings();
        });
        break;
    }
    // True means a command was issued, not that it succeeded.
    return true;
}

// A procedure the user cancelled in its password dialog: it ends with no
// more-status check and no box.
void EndQuietly(TDeviceAction& action) {
    // Fail comes first so that the Finish without texts treats the action as unsuccessful.
    action.Fail();
    action.Finish();
}

} // namespace

void TSpecificPage::ConnectServiceHandlers() {
    connect(TsbResetToFactorySettings, &QPushButton::clicked, this,
            &TSpecificPage::TsbResetToFactorySettingsClick);
    connect(TsbWriteFactorySettings, &QPushButton::clicked, this,
            &TSpecificPage::TsbWriteFactorySettingsClick);
    // activated fires only on a user's pick, so the setCurrentIndex(before) reverts in
    // ChangeProtectState do not run the handler again.
    connect(TcmbxProtectState, &QComboBox::activated, this,
            &TSpecificPage::TcmbxProtectStateChange);
    // A list emptied or refilled shows no state of a device.
    connect(TcmbxProtectState, &QComboBox::currentIndexChanged, this, [this](int index) {
        // -1 never equals a picked index, so the first pick after a refill is always carried out.
        if (index < 0)
            FProtectStateShown = -1;
    });
    connect(TsbChangePassAdmin, &QPushButton::clicked, this,
            &TSpecificPage::TsbChangePassAdminClick);
    connect(TspbCalibrationKXCStart, &QPushButton::clicked, this,
            &TSpecificPage::TspbCalibrationKXCStartClick);
    connect(TspbCalibrationKXCStop, &QPushButton::clicked, this,
            &TSpecificPage::TspbCalibrationKXCStopClick);
    connect(TspbTestIndication, &QPushButton::clicked, this,
            &TSpecificPage::TspbTestIndicationClick);
    // The start handler swaps Stop in for Start while a calibration runs and back at its end.
    TspbCalibrationKXCStop->hide();
}

// ------------------------------------------------------ factory settings

void TSpecificPage::TsbResetToFactorySettingsClick() {
    if (MessageBoxCentered(&Form, "Вы действительно хотите восстановить заводские параметры?",
                           "Восстановление заводских параметров.",
                           MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return;
    const ombrel::FactoryProcedure procedure =
        ombrel::FactoryProcedureOf(Form.SelectedDeviceType(), Form.SelectedVariants());
    // The guarded form also skips the loop-configuration read and the configuration-changed reset
    // below.
    const bool guarded = procedure == ombrel::FactoryProcedure::Guard;
    // The 0xF962 ends without the more-status check.
    TDeviceAction action(
        Form,
        DeviceActionOptions().Status("Восстановление").Steps(8).SlotFirst().MoreStatus(!guarded));
    // A failed Begin returns before the buttons are disabled, so nothing needs undoing.
    if (!action.Begin())
        return;
    EnableSpecificButtons(false);

    // When the port is not connected no command is sent, yet the waits and reads below still
    // follow.
    if (action.Connected() && !SendFactoryCommand(Form, action, procedure, true)) {
        EndQuietly(action);
        EnableSpecificButtons(true);
        return;
    }

    // The device restarts: wait for it whatever the outcome.
    for (int i = 0; i < ombrel::kFactoryResetWaits; ++i) {
        // Each wait adds one progress step and the Step after the loop one more; the total pause
        // is kFactoryResetWaits times kFactoryResetWaitMs.
        platform::WaitMs(ombrel::kFactoryResetWaitMs);
        action.Step();
    }
    action.Step();

    // Seeded from the spin box; for the non-guarded forms C7 writes the device's own address into
    // it through the pointer, while the guarded form keeps the spin value.
    uint8_t pollingAddress = static_cast<uint8_t>(Form.RzSpinPollingAddress->value());
    if (!guarded) {
        uint8_t loopCurrentMode = 0;
        action.Command([&](CHARTDevice& d) {
            return d.C7_ReadLoopConfiguration(&pollingAddress, &loopCurrentMode);
        });
    }
    // The lambda captures by reference, so it identifies with the address as C7 left it.
    Form.IdentifyAgain(action,
                       [&](CHARTDevice& d) { return d.ReadUniqueIdentifier(pollingAddress); });
    if (!guarded)
        action.Command([](CHARTDevice& d) { return d.ResetConfigurationChangedFlag(); });
    // BoxFirst shows the success box before the more-status check.
    const bool ok = action.Finish("Восстановление заводских параметров прошло успешно.",
                                  "Восстановление заводских параметров", SuccessBoxOrder::BoxFirst);
    EnableSpecificButtons(true);
    // Only a successful restore rereads the page, and the address goes back into the spin box
    // after that reread.
    if (ok) {
        TsbDeviceParametersReadParametresSpecificClick();
        Form.RzSpinPollingAddress->setValue(pollingAddress);
    }
}

void TSpecificPage::TsbWriteFactorySettingsClick() {
    // Unlike the reset, the write asks no confirmation and waits for no restart.
    TDeviceAction action(Form, DeviceActionOptions().Status("Запись").SlotFirst());
    if (!action.Begin())
        return;
    EnableSpecificButtons(false);
    if (action.Connected()) {
        // The procedure follows the type of the slot the action took, where the reset uses the
        // selected device type.
        const uint32_t type = Form.DeviceTypeOf(action.Slot());
        if (!SendFactoryCommand(Form, action,
                                ombrel::FactoryProcedureOf(type, Form.SelectedVariants()), false)) {
            EndQuietly(action);
            EnableSpecificButtons(true);
            return;
        }
    }
    action.Finish("Запись заводских параметров прошла успешно.", "Запись заводских параметров",
                  SuccessBoxOrder::BoxFirst);
    EnableSpecificButtons(true);
}

// ---------------------------------------------------- write protection

void TSpecificPage::TcmbxProtectStateChange() {
    // Item 0 "Включена", item 1 "Отключена". A pick of the item already shown
    // changes nothing; the combo shows the other item again unless the change
    // is carried out.
    const int picked = TcmbxProtectState->currentIndex();
    // activated fires even for the item already current, hence this comparison.
    if (picked == FProtectStateShown)
        return;
    const bool switchOn = picked == 0;
    // With two items the state before the pick is the other one: picking 1 gives switchOn false
    // and before 0.
    const int before = switchOn ? 1 : 0;
    ChangeProtectState(switchOn, before);
    // Read back after the call, since ChangeProtectState may have set the combo to before.
    FProtectStateShown = TcmbxProtectState->currentIndex();
}

void TSpecificPage::ChangeProtectState(bool switchOn, int before) {
    TDeviceAction action(Form, DeviceActionOptions().MoreStatus(false));
    // A failed Begin, no connection, or a type without an administrator password puts the combo
    // back and sends nothing.
    if (!action.Begin() || !action.Connected() ||
        !ombrel::IsAdminPasswordDeviceType(Form.SelectedDeviceType(), Form.SelectedVariants())) {
        TcmbxProtectState->setCurrentIndex(before);
        return;
    }
    // The protection commands go out on this action's port.
    Form.SetProtectionFrame(&action);
    // Switching on needs only a confirmation; switching off goes through the password dialog.
    if (switchOn) {
        if (MessageBoxCentered(&Form,
                               "Внимание!!! Если вы включите защиту от записи,\n для ее выключения "
                               "нужно будет ввести пароль администратора!",
                               QString(), MB_OKCANCEL | MB_ICONINFORMATION) == IDOK)
            Form.SetWriteProtection(true, 0);
        else
            TcmbxProtectState->setCurrentIndex(before);
    } else if (PasswordDlg && !PasswordDlg->isVisible()) {
        // FAccepted is cleared before Execute so that an earlier acceptance does not count for
        // this one.
        PasswordDlg->FSendToDevice = true;
        PasswordDlg->FAccepted = false;
        PasswordDlg->Execute();
        if (!PasswordDlg->FAccepted)
            TcmbxProtectState->setCurrentIndex(before);
    } else {
        // No dialog, or one already open: the pick is undone.
        TcmbxProtectState->setCurrentIndex(before);
    }
    // Cleared on every path past the early return, so the form keeps no pointer to the local
    // action once it is destroyed.
    Form.SetProtectionFrame(nullptr);
}

void TSpecificPage::TsbChangePassAdminClick() {
    if (ChangePassDialog && !ChangePassDialog->isVisible())
        ChangePassDialog->Execute();
}

// ------------------------------------------- cold-junction calibration

void TSpecificPage::TspbCalibrationKXCStartClick() {
    const uint32_t type = Form.SelectedDeviceType();
    // Only temperature types are calibrated; others return with no message.
    if (!ombrel::IsTemperatureDeviceType(type))
        return;
    TDeviceAction action(Form,
                         DeviceActionOptions().Status("Калибровка КХС").Steps(10).SlotFirst());
    // Cleared before Begin so that a stop flag left set cannot end this run at its first check.
    Form.KxcStopRequested() = 0;
    if (!action.Begin())
        return;
    TspbCalibrationKXCStart->hide();
    TspbCalibrationKXCStop->show();
    EnableSpecificButtons(false);
    // Enabled after the bulk disable so Stop can be pressed while the calibration runs;
    // processEvents then paints the swap before the blocking work.
    TspbCalibrationKXCStop->setEnabled(true);
    QCoreApplication::processEvents();

    // The sensor-table-B types take the _LUMQ reads and writes and the LUMQ coefficient record.
    CalibrateKxc(action, ombrel::IsSensorTableBDeviceType(type));

    // A stop is no failure: the more-status check follows it too, and the box
    // only a calibration that ran to its end.
    action.Finish(Form.KxcStopRequested() == 0 ? "Калибровка прошла успешно." : "", kKxcCaption,
                  SuccessBoxOrder::CheckFirst);
    EnableSpecificButtons(true);
    // Cleared again because a refusal inside CalibrateKxc also sets it to 1.
    Form.KxcStopRequested() = 0;
    TspbCalibrationKXCStart->show();
    TspbCalibrationKXCStop->hide();
}

void TSpecificPage::CalibrateKxc(TDeviceAction& action, bool lumq) {
    // Every stage below starts only while going() holds, so a failed command, a Stop click or a
    // refusal skips all later stages; a stop takes effect at the next check, and a command already
    // sent runs to its end.
    auto going = [&] { return action.Ok() && Form.KxcStopRequested() == 0; };
    // A refusal of the procedure's own ends it as a stop does.
    auto refuse = [&](const char* text) {
        MessageBoxCentered(&Form, text, kKxcCaption, MB_ICONERROR);
        // Setting the stop flag makes going() false for the rest and leaves Finish an empty
        // success text, so no success box follows the error box.
        Form.KxcStopRequested() = 1;
    };
    // The commands fill fields of this device object, and each stage reads what the earlier ones
    // left there.
    CHARTDevice& device = Form.Device(action.Slot());

    if (going()) {
        const bool read =
            lumq ? action.Command([](CHARTDevice& d) { return d.ReadCalibrCoeff_LUMQ(); })
                 : action.Command([](CHARTDevice& d) { return d.ReadCalibrCoeffSensorType(); });
        if (read) {
            // The sensor type comes from the LUMQ record or the device's own field, matching the
            // form that was read; only the thermocouple input goes on to the 0 °C prompt.
            const uint8_t input = lumq ? device.FCalibrCoeffLUMQ.sensorType : device.FSensorType;
            if (input != ombrel::kThermocoupleInput)
                refuse("Калибровка установленного типа датчика невозможна.");
            else
                MessageBoxCentered(&Form,
                                   "Установите температуру преобразователя 0°С и нажмите "
                                   "кнопку \"OK\"",
                                   "Внимание", MB_ICONINFORMATION);
        }
    }

    if (going()) {
        if (lumq) {
            // The write record is built from the read coefficients and the transducer information;
            // the last stage changes only its kKxcCoefficient entry.
            if (action.Command(
                    [](CHARTDevice& d) { return d.ReadPrimaryVariableTransducerInformation(); }))
                device.FWriteCalibrCoeffLUMQ =
                    ombrel::KxcWriteRecord(device.FCalibrCoeffLUMQ, device.FTransducerInformation);
        } else {
            action.Command([](CHARTDevice& d) { return d.ReadCalibrCoeffBlock5(); });
        }
    }

    float mean = 0.0f;
    if (going()) {
        std::array<float, ombrel::kKxcReadings> readings{};
        int count = 0;
        // Up to kKxcReadings polls with one progress step each; a stop ends the loop early.
        while (count < ombrel::kKxcReadings && going()) {
            // A failed poll breaks the loop and leaves count short of kKxcReadings.
            if (!action.Unchecked([](CHARTDevice& d) {
                    return d.C1_ReadPrimaryVar(&d.FPolledPVUnits, &d.FPolledPV);
                }))
                break;
            // C1 stores into the device's own FPolledPVUnits and FPolledPV through the pointers,
            // so the reading is taken from there.
            readings[static_cast<std::size_t>(count++)] = device.FPolledPV;
            action.Step();
        }
        // The mean is taken only over a full set of readings, and KxcMeanAcceptable then decides
        // whether it can be used.
        if (count == ombrel::kKxcReadings && going()) {
            mean = ombrel::KxcMean(readings);
            if (!ombrel::KxcMeanAcceptable(mean))
                refuse("Ошибка! Калибровка невозможна.");
        }
    }

    if (going()) {
        const float coefficient =
            lumq
                ? ombrel::WordAsFloat(device.FCalibrCoeffLUMQ.coefficients[ombrel::kKxcCoefficient])
                : ombrel::BlockRc0(device.FCalibrCoeffBlock5);
        // KxcCorrected combines the stored coefficient with the mean read at 0 °C; a NaN or
        // infinite result is refused rather than written.
        const float corrected = ombrel::KxcCorrected(coefficient, mean);
        if (!std::isfinite(corrected)) {
            refuse("Ошибка! Калибровка невозможна.");
        } else if (lumq) {
            // The coefficient travels as a raw word; both the read and the write record get it, so
            // the copy in memory matches what is sent.
            const uint32_t word = ombrel::FloatAsWord(corrected);
            device.FCalibrCoeffLUMQ.coefficients[ombrel::kKxcCoefficient] = word;
            device.FWriteCalibrCoeffLUMQ.coefficients[ombrel::kKxcCoefficient] = word;
            action.Command([](CHARTDevice& d) { return d.WriteCalibrCoeff_LUMQ(); });
        } else {
            // Only the Rc0 value changes; the whole block 5 read earlier is written back.
            ombrel::SetBlockRc0(device.FCalibrCoeffBlock5, corrected);
            action.Command([](CHARTDevice& d) { return d.WriteCalibrCoeffBlock5(); });
        }
    }
}

void TSpecificPage::TspbCalibrationKXCStopClick() {
    // The flag is seen at the next going() check, between stages or between readings.
    Form.KxcStopRequested() = 1;
}

// ------------------------------------------------------ indication test

void TSpecificPage::TspbTestIndicationClick() {
    TDeviceAction action(Form, DeviceActionOptions().Status("Тест").SlotFirst());
    if (!action.Begin())
        return;
    EnableSpecificButtons(false);
    // IndicationTestCommand gives the command by number: 72 goes out as a Squawk with
    // kSquawkIndicationTest, any other number as command 144.
    if (ombrel::IndicationTestCommand(Form.SelectedVariants()) == 72)
        action.Command([](CHARTDevice& d) { return d.Squawk(ombrel::kSquawkIndicationTest); });
    else
        action.Command([](CHARTDevice& d) { return d.C144_StartIndicationTest(); });
    action.Finish("Тестирование индикации запущено успешно.", "Тестирование индикации",
                  SuccessBoxOrder::BoxFirst);
    EnableSpecificButtons(true);
}
