// TDeviceAction: the common frame of every device action of the main window
// (a button, a menu command, a page's read or write), on the main thread.
//
// An action says only what it adds to the frame: its status text, its number
// of steps, its commands and its success box. The frame does the rest, in
// this order:
//   Begin()    1. target and guard: returns false, having sent nothing, when
//                 no line of the device list is selected, the line has no
//                 slot, or CheckExchangeIdle refuses (its warning is then the
//                 only message); Order decides which is asked first; an
//                 action with a Target slot asks the guard only;
//              2. the operation's name into status-bar panel 3, the progress
//                 bar to 1..steps at position 0 (after a successful connect
//                 when progressAfterConnect is set);
//              3. FExchangeBusy := ConnectDevice(slot) (not when unguarded); with
//                 reportConnectError, a failed connect shows the port's error
//                 (CheckHartError); without it the action ends silently.
//   Command()  4. one command, sent only while the result so far is true
//                 (Always() and Unchecked() below for the exceptions);
//                 before every command but the first (and before the first
//                 too with stepBeforeFirst) the progress advances by one and
//                 pending messages are processed; right after it
//                 CheckCommandResult(slot, failOnUnsupported) gives the new
//                 result. The first failure skips every later command.
//   Finish()   5. when the result is true: CheckMoreStatusAvailable (unless
//                 moreStatus is off), whose result becomes the action's;
//              6. when the result is still true and a success text is given:
//                 the information box of a service command (with
//                 SuccessBoxOrder::BoxFirst the box comes before step 5, when
//                 the commands succeeded);
//              7. DisconnectDevice (also after a failed connect: it resumes
//                 the modem tool);
//              8. FExchangeBusy := false, progress position 0, panel 3 empty.
// An action that returns early without Finish() still gets steps 7 and 8 from
// the destructor (not 5 and 6).
//
// Example, a read of two commands:
//
//     void TDeviceInformationPage::TsbDeviceInformationReadClick() {
//         TDeviceAction action(Form, DeviceActionOptions().Status("Чтение параметров").Steps(2));
//         if (!action.Begin())
//             return;
//         if (action.Command([](CHARTDevice& d) { return d.ReadTagDescriptorDate(); }))
//             ShowTagDescriptorDate(action.Slot());
//         if (action.Command([](CHARTDevice& d) { return d.ReadMessage(); }))
//             ShowMessageText(action.Slot());
//         action.Finish();
//     }
//
// A service command adds its box: action.Finish("Прибор перезагружен.", "Перезагрузка");
// a procedure whose box and more-status check both follow its commands says
// their order:
//     action.Finish("Тест запущен.", "Тест", SuccessBoxOrder::BoxFirst);
// a page writer shows its own box after Finish() returns.
#pragma once

#include "Chartdevice.h"

#include <QString>

#include <cstdint>
#include <functional>

class TTMainForm;

// Which refusal comes first: the exchange guard (a press without a selected
// device while an exchange runs shows the warning), or the selection (a press
// without a selected device stays silent).
enum class DeviceActionOrder { GuardFirst, SlotFirst };

// The order of a procedure's success box and its more-status check.
enum class SuccessBoxOrder {
    // The box when the commands succeeded; then the check, whose result is
    // the action's (a failed check does not take the box back).
    BoxFirst,
    // The check first; the box only when it passed too.
    CheckFirst,
};

// What an action adds to the frame; the setters chain:
//     DeviceActionOptions().Status("Чтение параметров").Steps(6).ReportConnectError()
struct DeviceActionOptions {
    QString status;                    // status-bar panel 3; empty: left as it is
    int steps = 0;                     // progress maximum; 0: the bar is not set up
    bool progressAfterConnect = false; // set the bar up only after a successful connect
    bool stepBeforeFirst = false;      // advance the bar before the first command too
    bool reportConnectError = false;   // CheckHartError when the port does not open
    bool moreStatus = true;            // CheckMoreStatusAvailable after the last command
    DeviceActionOrder order = DeviceActionOrder::GuardFirst;
    // The slot to talk to whatever line is selected (a procedure that goes
    // on with the device it began with); 255: the selected line's.
    uint8_t target = 255;
    // No exchange guard and no busy flag: the Parameters page's unit and
    // profile handlers, which the page's lock keeps apart from every other
    // exchange. The frame leaves the status bar and the progress bar alone.
    bool unguarded = false;
    // Run after the target and the guard, before the status text and the
    // connect (a page that locks and clears itself before its port opens).
    // False ends the action there, as a refusal of Begin() (the page asks
    // the guard again after messages ran in its lock): nothing is sent and
    // nothing is to be finished; Slot() is the target.
    std::function<bool()> beforeConnect;

    DeviceActionOptions& Status(const QString& text) {
        status = text;
        return *this;
    }
    DeviceActionOptions& Steps(int count) {
        steps = count;
        return *this;
    }
    DeviceActionOptions& ProgressAfterConnect(bool on = true) {
        progressAfterConnect = on;
        return *this;
    }
    DeviceActionOptions& StepBeforeFirst(bool on = true) {
        stepBeforeFirst = on;
        return *this;
    }
    DeviceActionOptions& ReportConnectError(bool on = true) {
        reportConnectError = on;
        return *this;
    }
    DeviceActionOptions& MoreStatus(bool on) {
        moreStatus = on;
        return *this;
    }
    DeviceActionOptions& Target(uint8_t slot) {
        target = slot;
        return *this;
    }
    DeviceActionOptions& Unguarded(bool on = true) {
        unguarded = on;
        return *this;
    }
    DeviceActionOptions& BeforeConnect(std::function<bool()> run) {
        beforeConnect = std::move(run);
        return *this;
    }
    DeviceActionOptions& SlotFirst() {
        order = DeviceActionOrder::SlotFirst;
        return *this;
    }
};

class TDeviceAction {
public:
    using Order = DeviceActionOrder;
    using Options = DeviceActionOptions;

    explicit TDeviceAction(TTMainForm& form, Options options = {});
    // Steps 7 and 8 when the action began and did not finish.
    ~TDeviceAction();
    TDeviceAction(const TDeviceAction&) = delete;
    TDeviceAction& operator=(const TDeviceAction&) = delete;

    // Steps 1 to 3. False when the action is refused: nothing was sent and
    // nothing is to be finished. True otherwise, whether or not the port
    // opened (Ok() tells).
    bool Begin();

    // The target of the action, valid after a successful Begin().
    uint8_t Slot() const { return slot_; }
    CHARTDevice& Device();

    // Whether the port opened, and the result so far.
    bool Connected() const { return connected_; }
    bool Ok() const { return ok_; }

    // Step 4 for one command: send is called with the slot's device object
    // only while Ok(); its return value is not looked at, the check decides.
    // Returns the new result.
    bool Command(const std::function<int32_t(CHARTDevice&)>& send, bool failOnUnsupported = false);

    // Variants of step 4 for the actions that need them:
    // Always: sent whatever the result so far (even after a failed connect,
    // when the check shows the library's error); its check alone decides the
    // result. For a sequence whose failed step does not stop the later ones.
    bool Always(const std::function<int32_t(CHARTDevice&)>& send, bool failOnUnsupported = false);
    // Unchecked: sent only while Ok(), judged by the command's own return
    // value, with no box and no lamp refresh.
    bool Unchecked(const std::function<int32_t(CHARTDevice&)>& send);
    // Ignored: sent only while Ok(), with no check, no box and no lamp
    // refresh; the result so far stays as it was. Returns the command's own
    // return value.
    bool Ignored(const std::function<int32_t(CHARTDevice&)>& send);

    // The action's own verdict (a typed value that does not parse, a step
    // that the action judges itself): the later commands are skipped.
    void Fail() { ok_ = false; }

    // One progress step (when the bar was set up) and the pending messages,
    // for actions that advance the bar themselves.
    void Step();

    // Steps 5 to 8; returns the action's result. successText: the
    // information box of a service command, shown when the result is true.
    bool Finish(const QString& successText = {}, const QString& successCaption = {});
    // Steps 5 to 8 with the success box where the procedure puts it against
    // the more-status check; an empty text shows no box.
    bool Finish(const QString& successText, const QString& successCaption, SuccessBoxOrder order);

private:
    void End();
    // The progress step before every command but the first.
    void BeforeCommand();

    TTMainForm& form_;
    Options options_;
    bool begun_ = false;
    bool finished_ = false;
    bool connected_ = false;
    bool ok_ = false;
    bool progress_ = false; // the bar was set up for this action
    int commands_ = 0;
    uint8_t slot_ = 255;
};

class QProgressBar;

// The progress bar's position as the Windows control takes it: a position
// below the minimum shows the empty bar.
void SetProgressPosition(QProgressBar* bar, int position);
