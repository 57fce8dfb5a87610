// TTMainForm: the exchange guard, the tab-change veto, the connect and
// disconnect of every device action, and the checks of each command's result.
//
// One serial port serves every device object, and one device action (or the
// exchange thread) uses it at a time. An action reserves the port by setting
// FExchangeBusy to the result of its ConnectDevice and frees it after its
// DisconnectDevice; the common frame of an action is TDeviceAction
// (DeviceAction.h).
#include "Ombrel_PRG.h"

#include "AdditionalDeviceStatus.h"
#include "CommandResult.h"
#include "FormHartModem.h"
#include "TextCodec.h"

#include "platform/Clock.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

constexpr uint8_t kSlots = 64;

// How long a connect waits for the modem tool's reading in progress, and how
// often it looks.
constexpr uint32_t kModemReadingWaitMs = 2000;
constexpr uint32_t kModemReadingPollMs = 10;

// The user's ways of changing the tab of the page control, each routed
// through the form's veto before it reaches the tab bar:
// - a mouse press on another tab of the bar;
// - the arrow keys on the focused tab bar, and Ctrl+Tab, Ctrl+Shift+Tab,
//   Ctrl+PgUp, Ctrl+PgDown anywhere in the page control.
// A refused change is swallowed here, so the other page is never shown; an
// allowed mouse press or arrow key goes on to Qt untouched. The Ctrl keys
// change the tab here: Qt's tab widget steps over disabled tabs only, and
// would open a tab that the device's layout hides. The mouse wheel over the
// bar, which the Windows page control does not know, changes no tab.
class TabChangeVeto : public QObject {
public:
    TabChangeVeto(TTMainForm* form, QTabWidget* pages)
        : QObject(pages), form_(form), pages_(pages), bar_(pages->tabBar()) {
        bar_->installEventFilter(this);
        pages_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == bar_)
            return FilterTabBar(event);
        if (watched == pages_ && event->type() == QEvent::KeyPress)
            return SwitchByKey(static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    bool FilterTabBar(QEvent* event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            const int index = bar_->tabAt(mouse->position().toPoint());
            if (index < 0 || index == bar_->currentIndex() || !bar_->isTabEnabled(index) ||
                !bar_->isTabVisible(index))
                return false;
            return !Allowed();
        }
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Home:
            case Qt::Key_End:
                return !Allowed();
            default:
                return SwitchByKey(key);
            }
        }
        default:
            return false;
        }
    }

    static bool IsPageSwitchKey(const QKeyEvent* key) {
        if (!(key->modifiers() & Qt::ControlModifier))
            return false;
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
        }
    }

    // A Ctrl key that changes the page: to the next (or, with Shift or
    // PgUp, the previous) tab that is visible and enabled, round the end.
    // True when the key was one of them, allowed or not.
    bool SwitchByKey(const QKeyEvent* key) {
        if (!IsPageSwitchKey(key))
            return false;
        if (!Allowed())
            return true;
        const bool back = key->key() == Qt::Key_Backtab || key->key() == Qt::Key_PageUp ||
                          (key->modifiers() & Qt::ShiftModifier);
        const int count = bar_->count();
        int index = bar_->currentIndex();
        for (int pass = 1; pass < count; ++pass) {
            index = (index + (back ? count - 1 : 1)) % count;
            if (bar_->isTabVisible(index) && bar_->isTabEnabled(index)) {
                pages_->setCurrentIndex(index);
                break;
            }
        }
        return true;
    }

    bool Allowed() {
        bool allow = true;
        form_->TPageControlWorkChanging(pages_, allow);
        return allow;
    }

    TTMainForm* form_;
    QTabWidget* pages_;
    QTabBar* bar_;
};

} // namespace

// ----------------------------------------------------------- the guard

bool TTMainForm::CheckExchangeIdle() {
    if (!FThreadRunning && !FExchangeBusy)
        return true;
    MessageBoxCentered(this, "Идет обмен с прибором. Дождитесь окончания или завершите обмен.",
                       "Предупреждение!", MB_OK | MB_ICONWARNING);
    return false;
}

void TTMainForm::TPageControlWorkChanging(QObject*, bool& allowChange) {
    allowChange = CheckExchangeIdle();
}

void TTMainForm::InstallTabChangeVeto() {
    new TabChangeVeto(this, TPageControlWork);
}

// ------------------------------------------------ connect and disconnect

bool TTMainForm::ConnectDevice(uint8_t slot) {
    if (TFormHartModem) {
        TFormHartModem->EnableTimers(false);
        // Let the modem tool's reading in progress end first. The clock is
        // monotonic, and the wait sleeps between its looks.
        const uint64_t start = platform::MonotonicMs();
        while (!TFormHartModem->IsLastReadOk() &&
               platform::MonotonicMs() - start < kModemReadingWaitMs)
            platform::SleepMs(kModemReadingPollMs);
    }
    const std::string port = "\\\\.\\" + ToCp1251(TcmbHARTPortName->currentText());
    if (slot >= kSlots)
        return false;
    FConnectedSlot = slot;
    UpdateModemPortCommands();
    return FDevices[slot].ConnectMExFast(port.c_str(), slot, FRtsAuto) != 0;
}

void TTMainForm::DisconnectDevice() {
    // The port of the action's own connect: the list's selection may have
    // moved to another device while the action processed messages, and a
    // port left open would keep every other slot from connecting.
    const uint8_t slot = FConnectedSlot < kSlots ? FConnectedSlot : SelectedSlot();
    FConnectedSlot = ombrel::kNoSlot;
    if (slot < kSlots)
        FDevices[slot].Disconnect();
    if (TFormHartModem) {
        TFormHartModem->UpdateMeasuredValue();
        TFormHartModem->EnableTimers(true);
    }
    UpdateModemPortCommands();
}

void TTMainForm::UpdateModemPortCommands() {
    if (TFormHartModem)
        TFormHartModem->LockPortCommands(FSearchMode || FConnectedSlot < kSlots);
}

// ---------------------------------------------------- command results

bool TTMainForm::CheckCommandResult(uint8_t slot, bool failOnUnsupported,
                                    ombrel::RefusalRule rule) {
    if (slot >= kSlots)
        return false;
    CHARTDevice& device = FDevices[slot];
    bool result = true;
    const uint32_t code = device.GetLastErrorCode();
    if (code != HART_ERR_DEVICE_RESPONSE) {
        result = CheckHartError(slot);
    } else {
        ombrel::CommandOutcome outcome;
        outcome.errorCode = code;
        outcome.command = device.GetLastCommand();
        outcome.deviceType = device.GetDevID();
        // Judged by the answering device, not by the selected line.
        outcome.revisionVariant2 =
            ombrel::IsRevisionVariant2(DeviceTypeOf(slot), RevisionsOf(slot));
        outcome.kind = device.FResponseMessage.kind;
        outcome.responseCode = device.GetResponseCode();
        outcome.recordText = device.GetResponseRecordText();
        outcome.responseCodeText = device.GetResponseCodeText();
        const ombrel::CommandVerdict verdict =
            ombrel::JudgeCommandResult(outcome, failOnUnsupported, rule);
        if (verdict.box)
            MessageBoxCentered(this, verdict.text, verdict.caption, MB_OK | verdict.style);
        result = verdict.result;
    }
    ShowFieldDeviceStatus(slot);
    return result;
}

bool TTMainForm::CheckHartError(uint8_t slot) {
    if (slot >= kSlots)
        return false;
    CHARTDevice& device = FDevices[slot];
    const uint32_t code = device.GetLastErrorCode();
    const ombrel::CommandVerdict verdict = ombrel::JudgeHartError(code, device.GetLastErrorText());
    if (verdict.result)
        return true;
    const uint32_t status = device.GetFieldDeviceStatus();
    MessageBoxCentered(this, verdict.text, verdict.caption, MB_OK | verdict.style);
    if (FMonitorMode) {
        AddMonitorErrorRow(code, status);
    }
    return false;
}

namespace {

void CloseAdditionalStatusWindow() {
    if (TFormAdditionalDeviceStatus && TFormAdditionalDeviceStatus->isVisible())
        TFormAdditionalDeviceStatus->close();
}

} // namespace

bool TTMainForm::CheckMoreStatusAvailable(uint8_t slot) {
    if (slot >= kSlots)
        return false;
    CHARTDevice& device = FDevices[slot];
    if (device.GetFieldDeviceStatus() & FDS_MORE_STATUS_AVAILABLE) {
        if (!device.ReadAdditionalDeviceStatus())
            return false;
        return ShowAdditionalDeviceStatus(slot);
    }
    CloseAdditionalStatusWindow();
    return true;
}

bool TTMainForm::RefreshAdditionalDeviceStatus(uint8_t slot) {
    if (slot >= kSlots)
        return false;
    if (FDevices[slot].ReadAdditionalDeviceStatus())
        return ShowAdditionalDeviceStatus(slot);
    CloseAdditionalStatusWindow();
    return false;
}
