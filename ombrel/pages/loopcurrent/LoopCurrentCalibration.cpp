// The loop-current page's output coefficients A and B, read and written
// per range, and the two-press calibration of the current output.
#include "LoopCurrentPage.h"
#include "LoopCurrentTexts.h"

#include "DeviceAction.h"
#include "Ombrel_PRG.h"

#include <QLineEdit>
#include <QPushButton>

namespace lc = ombrel::loopcurrent;
using lc::CurrentRange;
using namespace ombrel::loopcurrent::texts;

// ---------------------------------------------------- coefficients

namespace {

// The device's buffers take A and B in the range's storage.
void StoreCoefficients(CHARTDevice& d, lc::CoeffStorage storage, float a, float b,
                       const S_CalibrCoeff_LUMQ& record, const S_CalibrCoeffWrite_LUMQ& block) {
    // For the record storage the buffers are first reset to the given record and write block, and
    // only then take A and B. Calling again with a read's record, block, A and B therefore puts
    // the buffers back to what that read gave, which is how a failed write is undone.
    if (storage == lc::CoeffStorage::LumqRecord) {
        d.FCalibrCoeffLUMQ = record;
        d.FWriteCalibrCoeffLUMQ = block;
        lc::SetRecordCoefficients(d.FCalibrCoeffLUMQ, d.FWriteCalibrCoeffLUMQ, a, b);
    }
    // FCalibrK takes the pair for every storage, so it always holds the last values stored,
    // whichever buffer is written.
    d.FCalibrK.A = a;
    d.FCalibrK.B = b;
}

// Chooses the device write that matches the storage; the pressure block also needs the range's
// pressure code.
bool WriteCoefficients(TDeviceAction& action, lc::CoeffStorage storage, uint8_t pressureCode) {
    return action.Command(
        [storage, pressureCode](CHARTDevice& d) {
            switch (storage) {
            case lc::CoeffStorage::PressureBlock:
                return d.WritePressureCalibration(pressureCode);
            case lc::CoeffStorage::LumqRecord:
                return d.WriteCalibrCoeff_LUMQ();
            case lc::CoeffStorage::CalibrK:
                // CalibrK, and any storage value not listed, falls through to SetCalibrK below the
                // switch.
                break;
            }
            return d.SetCalibrK();
        },
        true);
}

} // namespace

// Reads the range's coefficients the way its storage needs. On success it saves them, with the key
// of the device now in the slot, into that slot and range's record. On failure the record keeps
// the earlier read.
bool TLoopCurrentPage::ReadCoefficients(TDeviceAction& action, CurrentRange range) {
    const uint8_t slot = action.Slot();
    CHARTDevice& d = Form.Device(slot);
    const lc::CoeffStorage storage = lc::CoeffStorageOf(range, IdentityOf(slot));
    const uint8_t code = lc::PressureCodeOf(range);
    CoeffRecord& record = FCoeffRecords[slot][lc::IndexOf(range)];
    bool ok = false;
    switch (storage) {
    case lc::CoeffStorage::PressureBlock:
        ok = action.Command([code](CHARTDevice& x) { return x.ReadPressureCalibration(code); },
                            true);
        break;
    case lc::CoeffStorage::LumqRecord:
        // Both answers build the write block: each is judged.
        ok = action.Command([](CHARTDevice& x) { return x.ReadCalibrCoeff_LUMQ(); }, true) &&
             action.Command(
                 [](CHARTDevice& x) { return x.ReadPrimaryVariableTransducerInformation(); }, true);
        // Filling FCalibrK from the record lets the assignment below take A and B from FCalibrK
        // for every storage.
        if (ok) {
            d.FWriteCalibrCoeffLUMQ =
                lc::BuildCoeffWriteBlock(d.FCalibrCoeffLUMQ, d.FTransducerInformation);
            d.FCalibrK = {lc::RecordA(d.FCalibrCoeffLUMQ), lc::RecordB(d.FCalibrCoeffLUMQ)};
        }
        break;
    case lc::CoeffStorage::CalibrK:
        ok = action.Command([](CHARTDevice& x) { return x.GetCalibrK(); }, true);
        break;
    }
    // Marks the record valid and ties it to this device; CoeffWrite checks both before anything
    // goes out.
    if (ok)
        record = {true,         KeyOf(slot),        d.FCalibrK.A,
                  d.FCalibrK.B, d.FCalibrCoeffLUMQ, d.FWriteCalibrCoeffLUMQ};
    return ok;
}

// Puts a range's stored A and B into its edits.
void TLoopCurrentPage::ShowCoefficients(CurrentRange range, const DeviceKey& device) {
    // A procedure bound to a device that is no longer selected shows nothing.
    if (!IsSelected(device))
        return;
    const std::size_t r = lc::IndexOf(range);
    const CoeffRecord& record = FCoeffRecords[device.slot][r];
    const RangeControls& c = Controls(range);
    c.coeffA->setText(Text(lc::CoefficientText(record.a)));
    c.coeffB->setText(Text(lc::CoefficientText(record.b)));
    // Remembers whose values the edits show; CoeffWrite refuses when this is not the selected
    // device.
    FCoeffShownFor[r] = device;
}

// Empties every range's coefficient edits and forgets whose values they showed, so a write needs a
// new read. The stored records stay.
void TLoopCurrentPage::DeviceSelected(bool) {
    for (CurrentRange range : lc::kRanges) {
        const RangeControls& c = Controls(range);
        c.coeffA->clear();
        c.coeffB->clear();
    }
    FCoeffShownFor = {};
}

void TLoopCurrentPage::CoeffRead(CurrentRange range) {
    TDeviceAction action(Form);
    if (!action.Begin())
        return;
    EnableLoopCurrentButtons(false);
    // The output is switched to the range before the read; false means the current presets are not
    // enabled.
    bool ok = action.Connected() && SwitchLoopCurrentOutputType(action, range, false);
    if (ok)
        ok = ReadCoefficients(action, range);
    ok = action.Finish();
    if (ok)
        ShowCoefficients(range, KeyOf(action.Slot()));
    // Restoring runs whether or not the read passed; it returns at once when no switch was made.
    EnableLoopCurrentButtons(true);
    RestoreLoopCurrentOutputType();
}

// Writes only the coefficients whose edit differs from the last read, after the same output switch
// as a read.
void TLoopCurrentPage::CoeffWrite(CurrentRange range) {
    TDeviceAction action(Form);
    if (!action.Begin())
        return;
    EnableLoopCurrentButtons(false);
    const uint8_t slot = action.Slot();
    CoeffRecord& record = FCoeffRecords[slot][lc::IndexOf(range)];
    // Only values a read (or a calibration) of the selected device showed go
    // out, compared with what that read gave.
    const bool read = IsSelected(FCoeffShownFor[lc::IndexOf(range)]) && record.valid &&
                      record.device == KeyOf(slot);
    // When the values were not read, the action is failed; every later step is gated on read, so
    // nothing is switched or sent, and Finish still runs.
    if (action.Connected() && !read) {
        ReportNotRead();
        action.Fail();
    }
    const bool switched =
        action.Connected() && read && SwitchLoopCurrentOutputType(action, range, false);
    const RangeControls& c = Controls(range);
    float a = 0;
    float b = 0;
    // Text that does not parse as a float leaves its flag false, and nothing is written.
    const bool parsedA = read && Form.ReadFloatFromEdit(c.coeffA, a);
    const bool parsedB = read && Form.ReadFloatFromEdit(c.coeffB, b);
    if (switched && parsedA && parsedB) {
        // An unchanged coefficient keeps the read value. For example, with a read of A 1.0 and B
        // 0.0 where only A's edit changed, to 1.02, the pair 1.02 and 0.0 is sent. When neither
        // changed, no write is made.
        const bool changedA = lc::CoefficientChanged(a, record.a);
        const bool changedB = lc::CoefficientChanged(b, record.b);
        if (changedA || changedB) {
            const lc::CoeffStorage storage = lc::CoeffStorageOf(range, IdentityOf(slot));
            CHARTDevice& d = Form.Device(slot);
            const float newA = changedA ? a : record.a;
            const float newB = changedB ? b : record.b;
            // Loads the buffers from the record's saved record and block, not from whatever the
            // device buffers hold now.
            StoreCoefficients(d, storage, newA, newB, record.record, record.block);
            // On success the record adopts what was written; on failure the buffers return to the
            // last read, so they match the device.
            if (WriteCoefficients(action, storage, lc::PressureCodeOf(range))) {
                record.a = newA;
                record.b = newB;
                record.record = d.FCalibrCoeffLUMQ;
                record.block = d.FWriteCalibrCoeffLUMQ;
            } else {
                StoreCoefficients(d, storage, record.a, record.b, record.record, record.block);
            }
        }
    }
    // The output type switched for the write is restored whatever the outcome.
    action.Finish();
    EnableLoopCurrentButtons(true);
    RestoreLoopCurrentOutputType();
}

// Each read and write button maps to one range.
void TLoopCurrentPage::TsbCalibrCoeffRead4_20mAClick() {
    CoeffRead(CurrentRange::Range4_20);
}
void TLoopCurrentPage::TsbCalibrCoeffRead0_5mAClick() {
    CoeffRead(CurrentRange::Range0_5);
}
void TLoopCurrentPage::TsbCalibrCoeffRead0_20mAClick() {
    CoeffRead(CurrentRange::Range0_20);
}
void TLoopCurrentPage::TsbCalibrCoeffWrite4_20mAClick() {
    CoeffWrite(CurrentRange::Range4_20);
}
void TLoopCurrentPage::TsbCalibrCoeffWrite0_5mAClick() {
    CoeffWrite(CurrentRange::Range0_5);
}
void TLoopCurrentPage::TsbCalibrCoeffWrite0_20mAClick() {
    CoeffWrite(CurrentRange::Range0_20);
}

// ------------------------------------------------------- calibration

void TLoopCurrentPage::Calibration(CurrentRange range) {
    // Runs in two presses. The first switches the output to the range and arms the procedure. The
    // second reads the coefficients, computes new ones from the two measured currents, writes them
    // and sets the fixed current to zero.
    const Procedure p = ProcedureOf(range, false);
    const bool second = p.armed;
    float measuredLow = 0;
    float measuredHigh = 0;
    TDeviceAction action(Form, PressOptions(p));
    // A false return ends the press here, with no Finish and no abort.
    if (!BeginPress(range, p, action, measuredLow, measuredHigh))
        return;
    const uint8_t slot = action.Slot();
    bool ok = action.Connected();
    bool succeeded = false;
    bool fixedLeft = false;
    // On the first press the measured-current edits are enabled and the switch enables the range's
    // presets. A failed switch leaves ok false, so the procedure is aborted below.
    if (!second) {
        if (ok) {
            p.low->setEnabled(true);
            p.high->setEnabled(true);
            ok = SwitchLoopCurrentOutputType(action, range, true);
            if (ok)
                Arm(range, p, "Градуировка", "Градуировка", "Градуировка тока");
        }
    } else {
        CHARTDevice& d = Form.Device(slot);
        const lc::CoeffStorage storage = lc::CoeffStorageOf(range, IdentityOf(slot));
        CoeffRecord& record = FCoeffRecords[slot][lc::IndexOf(range)];
        // Reading first makes the calculation start from the coefficients the device holds now.
        if (ok)
            ok = ReadCoefficients(action, range);
        action.Step();
        if (ok) {
            ShowCoefficients(range, p.device);
            // An empty result means no coefficients can be derived. For instance, equal measured
            // currents such as 4.0 and 4.0 get the refusal message.
            const std::optional<lc::Coefficients> calibrated =
                lc::CalibratedCoefficients(range, record.a, record.b, measuredLow, measuredHigh);
            if (!calibrated) {
                MessageBoxCentered(&Form,
                                   Text(ombrel::CalibrationRefusalText(
                                       measuredLow, measuredHigh,
                                       "Значения измеренных токов не могут быть одинаковыми.")),
                                   "Ошибка", MB_OK | MB_ICONERROR);
                action.Fail();
                ok = false;
            } else {
                // Uses the same store, write and undo order as CoeffWrite, with the read values as
                // the fallback.
                StoreCoefficients(d, storage, calibrated->a, calibrated->b, record.record,
                                  record.block);
                ok = WriteCoefficients(action, storage, lc::PressureCodeOf(range));
                if (ok) {
                    record.a = calibrated->a;
                    record.b = calibrated->b;
                    record.record = d.FCalibrCoeffLUMQ;
                    record.block = d.FWriteCalibrCoeffLUMQ;
                } else {
                    StoreCoefficients(d, storage, record.a, record.b, record.record, record.block);
                }
                action.Step();
            }
        }
        if (ok) {
            ShowCoefficients(range, p.device);
            // Zero is sent as the fixed current to leave fixed mode; fixedLeft stops the abort
            // from sending it again.
            ok = action.Command([](CHARTDevice& x) { return x.C40_SetCurrent(0.0f); });
            fixedLeft = ok;
            action.Step();
        }
        if (ok) {
            MessageBoxCentered(&Form, "Градуировка тока прошла успешно.", "Градуировка тока",
                               MB_OK | MB_ICONINFORMATION);
            succeeded = true;
        }
        // A second press always disarms the procedure, whether or not it succeeded.
        p.armed = false;
    }
    action.Finish();
    // Success or any failure ends the procedure, while a successful first press stays armed. Only
    // a second press that failed before the zero current passed asks the abort to leave fixed
    // mode.
    if (succeeded || !ok)
        CalibrationAbort(range, second && !fixedLeft);
}

// Ends the range's calibration. When asked and the procedure was bound to a device, it sends zero
// current to that device's slot.
void TLoopCurrentPage::CalibrationAbort(CurrentRange range, bool leaveFixed) {
    const DeviceKey device = EndProcedure(ProcedureOf(range, false));
    // The output may stand at a point of the procedure: it leaves fixed mode.
    if (leaveFixed && device.Bound())
        SendFixedCurrent(0.0f, device.slot, "Режим фиксированного тока отключен.");
}

void TLoopCurrentPage::TsbFixedLoopCurrentCalibration4_20mAClick() {
    Calibration(CurrentRange::Range4_20);
}
void TLoopCurrentPage::TsbFixedLoopCurrentCalibration0_5mAClick() {
    Calibration(CurrentRange::Range0_5);
}
void TLoopCurrentPage::TsbFixedLoopCurrentCalibration0_20mAClick() {
    Calibration(CurrentRange::Range0_20);
}
// Passing Calibrating(range) leaves fixed mode only when a calibration was running for that range.
void TLoopCurrentPage::TsbFixedLoopCurrentCalibrationAbort4_20mAClick() {
    CalibrationAbort(CurrentRange::Range4_20, Calibrating(CurrentRange::Range4_20));
}
void TLoopCurrentPage::TsbFixedLoopCurrentCalibrationAbort0_5mAClick() {
    CalibrationAbort(CurrentRange::Range0_5, Calibrating(CurrentRange::Range0_5));
}
void TLoopCurrentPage::TsbFixedLoopCurrentCalibrationAbort0_20mAClick() {
    CalibrationAbort(CurrentRange::Range0_20, Calibrating(CurrentRange::Range0_20));
}
