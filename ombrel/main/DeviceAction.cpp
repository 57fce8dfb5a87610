/*
 * Wraps one exchange with a main-form device slot. Begin resolves the slot, applies the idle
 * guard, connects, and sets the busy flag and progress bar. The command methods send through the
 * CHARTDevice, stepping the progress bar before each command. Finish optionally shows a success
 * box and runs the more-status check, and End disconnects and clears the busy flag, progress bar
 * and status panel. The destructor calls End when Begin succeeded but Finish never ran, so an
 * early return still disconnects.
 */
#include "DeviceAction.h"

#include "Ombrel_PRG.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QProgressBar>

// Positions below the minimum reset the bar, and positions above the maximum are clamped; with a
// range of 1 to 5, 0 resets the bar and 7 shows 5.
void SetProgressPosition(QProgressBar* bar, int position) {
    if (position < bar->minimum())
        bar->reset();
    else
        bar->setValue(std::min(position, bar->maximum()));
}

TDeviceAction::TDeviceAction(TTMainForm& form, Options options)
    : form_(form), options_(std::move(options)) {}

TDeviceAction::~TDeviceAction() {
    if (begun_ && !finished_)
        End();
}

CHARTDevice& TDeviceAction::Device() {
    return form_.FDevices[slot_];
}

bool TDeviceAction::Begin() {
    if (begun_)
        return false;
    auto idle = [this] { return options_.unguarded || form_.CheckExchangeIdle(); };
    // A target below kSlotCount names the slot directly; any other value means the selected row of
    // the device list.
    if (options_.target < TTMainForm::kSlotCount) {
        if (!idle())
            return false;
        slot_ = options_.target;
    } else {
        const int index = form_.TlbxDevicesList->currentRow();
        // GuardFirst runs the idle check even when no row is selected, while SlotFirst checks idle
        // only after the row resolves to a slot.
        if (options_.order == Order::GuardFirst && !idle())
            return false;
        if (index < 0)
            return false;
        slot_ = form_.DeviceSlotOfListIndex(index);
        if (slot_ == ombrel::kNoSlot)
            return false;
        if (options_.order == Order::SlotFirst && !idle())
            return false;
    }
    // A refusing beforeConnect returns before begun_ is set, so there is nothing for End or the
    // destructor to undo.
    if (options_.beforeConnect && !options_.beforeConnect())
        return false;
    begun_ = true;

    auto setUpProgress = [this] {
        if (options_.steps <= 0)
            return;
        form_.TProgressBarExchange->setRange(1, options_.steps);
        SetProgressPosition(form_.TProgressBarExchange, 0);
        progress_ = true;
    };
    if (!options_.status.isEmpty())
        form_.TMainFormStatusBar->setPanelText(3, options_.status);
    if (!options_.progressAfterConnect)
        setUpProgress();

    connected_ = form_.ConnectDevice(slot_);
    if (!options_.unguarded)
        form_.FExchangeBusy = connected_ ? 1 : 0;
    ok_ = connected_;
    if (!connected_ && options_.reportConnectError)
        form_.CheckHartError(slot_);
    if (connected_ && options_.progressAfterConnect)
        setUpProgress();
    // Returns true even when the connection failed. ok_ is then false, which makes Command,
    // Unchecked and Ignored refuse, while Always still sends.
    return true;
}

void TDeviceAction::Step() {
    if (progress_) {
        QProgressBar* bar = form_.TProgressBarExchange;
        // After a reset, the value sits at minimum - 1, so the next step lands on the minimum:
        // with steps = 3 the bar shows 1, 2 and then 3.
        SetProgressPosition(bar, std::max(bar->value(), bar->minimum() - 1) + 1);
    }
    QCoreApplication::processEvents();
}

void TDeviceAction::BeforeCommand() {
    // By default, the first command does not step, so N commands advance the bar N - 1 times.
    if (commands_ > 0 || options_.stepBeforeFirst)
        Step();
    ++commands_;
}

bool TDeviceAction::Command(const std::function<int32_t(CHARTDevice&)>& send,
                            bool failOnUnsupported) {
    if (!begun_ || finished_ || !ok_)
        return false;
    BeforeCommand();
    send(Device());
    ok_ = form_.CheckCommandResult(slot_, failOnUnsupported);
    return ok_;
}

bool TDeviceAction::Always(const std::function<int32_t(CHARTDevice&)>& send,
                           bool failOnUnsupported) {
    if (!begun_ || finished_)
        return false;
    BeforeCommand();
    send(Device());
    ok_ = form_.CheckCommandResult(slot_, failOnUnsupported);
    return ok_;
}

bool TDeviceAction::Unchecked(const std::function<int32_t(CHARTDevice&)>& send) {
    if (!begun_ || finished_ || !ok_)
        return false;
    BeforeCommand();
    // Success here is a nonzero return from send; CheckCommandResult is not consulted.
    ok_ = send(Device()) != 0;
    return ok_;
}

bool TDeviceAction::Ignored(const std::function<int32_t(CHARTDevice&)>& send) {
    if (!begun_ || finished_ || !ok_)
        return false;
    BeforeCommand();
    // The send's outcome is returned but not stored, so a failure here does not stop later
    // commands.
    return send(Device()) != 0;
}

bool TDeviceAction::Finish(const QString& successText, const QString& successCaption) {
    return Finish(successText, successCaption, SuccessBoxOrder::CheckFirst);
}

bool TDeviceAction::Finish(const QString& successText, const QString& successCaption,
                           SuccessBoxOrder order) {
    // A repeated Finish only returns the stored ok_ and shows no box.
    if (!begun_ || finished_)
        return ok_;
    auto box = [&] {
        if (ok_ && !successText.isEmpty())
            MessageBoxCentered(&form_, successText, successCaption, MB_OK | MB_ICONINFORMATION);
    };
    // BoxFirst can show the success box even when the more-status check that follows fails;
    // CheckFirst shows it only when ok_ survives that check.
    if (order == SuccessBoxOrder::BoxFirst)
        box();
    if (ok_ && options_.moreStatus)
        ok_ = form_.CheckMoreStatusAvailable(slot_);
    if (order == SuccessBoxOrder::CheckFirst)
        box();
    End();
    return ok_;
}

void TDeviceAction::End() {
    finished_ = true;
    form_.DisconnectDevice();
    // Begin sets FExchangeBusy only when the action is guarded, so an unguarded action leaves the
    // busy flag, progress bar and status panel untouched.
    if (options_.unguarded)
        return;
    form_.FExchangeBusy = 0;
    SetProgressPosition(form_.TProgressBarExchange, 0);
    form_.TMainFormStatusBar->setPanelText(3, QString());
}
