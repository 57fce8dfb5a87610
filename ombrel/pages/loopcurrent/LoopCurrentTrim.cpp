// The loop-current page's two-press loop-current trim (commands 45 and 46).
#include "LoopCurrentPage.h"

#include "DeviceAction.h"
#include "Ombrel_PRG.h"

#include <QPushButton>

namespace lc = ombrel::loopcurrent;
using lc::CurrentRange;

// The first press, when the procedure is not armed, enables the point edits, switches the output
// type where needed and arms the procedure. The second press sends the measured currents with
// commands 45 and 46, then disarms. BeginPress can end the press before anything is sent.
void TLoopCurrentPage::Adjustment(CurrentRange range) {
    const Procedure p = ProcedureOf(range, true);
    const bool second = p.armed;
    float measuredLow = 0;
    float measuredHigh = 0;
    TDeviceAction action(Form, PressOptions(p));
    if (!BeginPress(range, p, action, measuredLow, measuredHigh))
        return;
    const uint8_t slot = action.Slot();
    const bool range0_5 = range == CurrentRange::Range0_5;
    bool ok = action.Connected();
    bool succeeded = false;
    if (!second) {
        if (ok) {
            p.low->setEnabled(true);
            p.high->setEnabled(true);
            // The 4-20 and 0-20 mA trims switch the maker's own devices only.
            if (range0_5 || IdentityOf(slot).tanvor)
                ok = SwitchLoopCurrentOutputType(action, range, true);
            // The procedure is armed only after a successful switch. A failed switch leaves it
            // unarmed, and the procedure is then ended below.
            if (ok)
                Arm(range, p, "Подстройка", range0_5 ? "Подтройка" : "Подстройка",
                    "Подстройка тока");
        }
    } else {
        auto setCurrent = [&action](float current) {
            return action.Command([current](CHARTDevice& d) { return d.C40_SetCurrent(current); });
        };
        auto trimZero = [&] {
            return action.Command(
                [measuredLow](CHARTDevice& d) { return d.C45_TrimLoopCurrentZero(measuredLow); },
                true);
        };
        auto trimGain = [&] {
            return action.Command(
                [measuredHigh](CHARTDevice& d) { return d.C46_TrimLoopCurrentGain(measuredHigh); },
                true);
        };
        if (ok) {
            const lc::RangeInfo& info = lc::RangeOf(range);
            // The 0-5 trim sends no fixed current first. The other ranges set the lower point,
            // trim zero, then set the upper point and trim gain. Short-circuiting skips every
            // command after the first failure.
            ok = (range0_5 || setCurrent(info.lowerPoint)) && trimZero();
            // Step runs even after a failure, so the progress always advances twice on a second
            // press.
            action.Step();
            ok = ok && (range0_5 || setCurrent(info.upperPoint)) && trimGain();
            action.Step();
        }
        if (ok) {
            MessageBoxCentered(&Form, "Подстройка тока прошла успешно.", "Подстройка тока",
                               MB_OK | MB_ICONINFORMATION);
            succeeded = true;
        }
        // The procedure is disarmed whatever the outcome, so the next press starts over as a first
        // press.
        p.armed = false;
    }
    action.Finish();
    // A successful second press, or any failure, ends the procedure. A good first press stays
    // armed.
    if (succeeded || !ok)
        AdjustmentAbort(range);
}

void TLoopCurrentPage::AdjustmentAbort(CurrentRange range) {
    const bool bound = FAdjustmentDevice[lc::IndexOf(range)].Bound();
    // The binding is read before the procedure ends. An unbound trim resets fixed current through
    // the page's own handler. A bound trim sends 0 mA to the device key returned by EndProcedure,
    // if that key is bound.
    const DeviceKey device = EndProcedure(ProcedureOf(range, true));
    // Every ended trim leaves fixed-current mode, on its own device.
    if (!bound)
        TsbResetFixedLoopCurrentClick();
    else if (device.Bound())
        SendFixedCurrent(0.0f, device.slot, "Режим фиксированного тока отключен.");
}

void TLoopCurrentPage::TsbFixedLoopCurrentAdjustment4_20mAClick() {
    Adjustment(CurrentRange::Range4_20);
}
void TLoopCurrentPage::TsbFixedLoopCurrentAdjustment0_5mAClick() {
    Adjustment(CurrentRange::Range0_5);
}
void TLoopCurrentPage::TsbFixedLoopCurrentAdjustment0_20mAClick() {
    Adjustment(CurrentRange::Range0_20);
}
void TLoopCurrentPage::TsbFixedLoopCurrentAdjustmentAbort4_20mAClick() {
    AdjustmentAbort(CurrentRange::Range4_20);
}
void TLoopCurrentPage::TsbFixedLoopCurrentAdjustmentAbort0_5mAClick() {
    AdjustmentAbort(CurrentRange::Range0_5);
}
void TLoopCurrentPage::TsbFixedLoopCurrentAdjustmentAbort0_20mAClick() {
    AdjustmentAbort(CurrentRange::Range0_20);
}
