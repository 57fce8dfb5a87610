#include "TThreadExchange.h"

#include "DeviceAction.h"
#include "FormHartModem.h"
#include "Ombrel_PRG.h"
#include "TextCodec.h"

#include "platform/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>

namespace {

constexpr uint8_t kSlots = 64;
constexpr uint32_t kTypeF962 = ombrel::kTypeF962;
constexpr uint32_t kTypeE330 = ombrel::kTypeE330;

// The period wait sleeps in slices this long, so a stop request ends it soon.
constexpr uint64_t kPeriodSliceMs = 10;
// The connect's wait for the modem tool's reading in progress.
constexpr uint64_t kModemReadingWaitMs = 2000;
constexpr uint32_t kModemReadingPollMs = 10;
// The stop's wait: sleep, then process the window's events.
constexpr uint32_t kStopWaitSliceMs = 100;
// How long the stop waits before it cancels the exchange under way.
constexpr uint64_t kStopWaitLimitMs = 5000;

// The errors of an address where no device answered.
bool IsSilence(uint32_t code) {
    return code == HART_ERR_PORT_READ || code == HART_ERR_PORT_READ_TIMEOUT ||
           code == HART_ERR_NO_ANSWER || code == HART_ERR_NO_DATA;
}

std::string PortPath(const QString& portName) {
    return "\\\\.\\" + ToCp1251(portName);
}

} // namespace

// =============================================================== the thread

TObmenThread::TObmenThread(TTMainForm& form, uint8_t address) : FAddress(address), form_(form) {}

TObmenThread::~TObmenThread() = default;

void TObmenThread::run() {
    Execute();
}

void TObmenThread::Execute() {
    if (form_.FSearchMode)
        RunAddressWalk();
    else
        RunPolling();
}

void TObmenThread::Synchronize(const std::function<void()>& call) {
    if (detached_)
        return;
    QMetaObject::invokeMethod(
        &form_,
        [this, &call] {
            if (detached_)
                return;
            ++serving_;
            call();
            --serving_;
        },
        Qt::BlockingQueuedConnection);
}

// ------------------------------------------------------ synchronised calls

void TObmenThread::SyncAddFoundDevice() {
    Synchronize([this] { form_.AddDeviceToList(FAddress); });
}

void TObmenThread::SyncSearchFinished() {
    // The worker is done with every device object here; clearing the running
    // flag inside the same call leaves no write of the worker behind that
    // could meet a newer run's flag.
    Synchronize([this] {
        form_.TsbStopSearchClick();
        ForgetRun();
    });
}

void TObmenThread::ForgetRun() {
    // The run's last call: the window forgets it (the object stays until it
    // has ended) and the guard opens.
    if (form_.FExchangeThread == this)
        form_.FExchangeThread = nullptr;
    form_.FThreadRunning = 0;
}

void TObmenThread::SyncReportError() {
    Synchronize([this] { form_.CheckHartError(FAddress); });
}

void TObmenThread::SyncShowStatus() {
    Synchronize([this] { form_.ShowFieldDeviceStatus(FAddress); });
}

void TObmenThread::SyncShowAdditionalStatus() {
    Synchronize([this] { FFailed = form_.ShowAdditionalDeviceStatus(FAddress) ? 0 : 1; });
}

void TObmenThread::SyncShowSample() {
    Synchronize([this] {
        if (form_.FTrimMeasureMode)
            form_.ShowTrimMeasurement(FAddress, FTrimPolled);
        if (form_.FMonitorMode)
            form_.ShowMonitorSample(FAddress);
    });
}

void TObmenThread::SyncStopMonitor() {
    // The last call of a polling run: as in SyncSearchFinished, the running
    // flag is cleared on the main thread.
    Synchronize([this] {
        if (FFailed && form_.FMonitorMode)
            form_.StopMonitoring();
        ForgetRun();
    });
}

// ---------------------------------------------------------- address walk

void TObmenThread::RunAddressWalk() {
    // A walk that finds nothing only because every exchange failed for a
    // reason other than silence (broken settings, a library that is not
    // ours) says so once; silent addresses stay silent.
    bool anyFound = false;
    bool anySilence = false;
    int tried = 0;
    for (uint8_t i = 0; i < kSlots && !isInterruptionRequested(); ++i) {
        QString port;
        Synchronize([this, i, &port] {
            SetProgressPosition(form_.TProgressBarExchange, i + 1);
            form_.TMainFormStatusBar->setPanelText(3, QStringLiteral("   Адрес опроса: %1").arg(i));
            port = form_.TcmbHARTPortName->currentText();
        });
        CHARTDevice& device = form_.FDevices[i];
        const std::string path = PortPath(port);
        const bool found = device.ConnectMEx(path.c_str(), i, form_.FRtsAuto) != 0;
        FAddress = i;
        ++tried;
        if (found) {
            anyFound = true;
            SyncAddFoundDevice();
            device.FFound = 1;
            device.Disconnect();
            // A device at polling address 0 is alone on its loop.
            if (i == 0)
                break;
        } else if (device.GetLastErrorCode() == HART_ERR_PORT_OPEN) {
            SyncReportError();
            requestInterruption();
            tried = 0;
        } else if (IsSilence(device.GetLastErrorCode())) {
            anySilence = true;
        }
    }
    if (!anyFound && !anySilence && tried == kSlots)
        SyncReportError();
    form_.FThreadFinished = 1;
    SyncSearchFinished();
}

// --------------------------------------------------------------- polling

bool TObmenThread::ConnectForPoll(uint8_t slot) {
    // The modem tool is asked on the main thread, where it lives; between
    // the looks the worker sleeps.
    QString port;
    bool modemReady = true;
    Synchronize([&] {
        if (TFormHartModem) {
            TFormHartModem->EnableTimers(false);
            modemReady = TFormHartModem->IsLastReadOk();
        }
        port = form_.TcmbHARTPortName->currentText();
    });
    const uint64_t start = platform::MonotonicMs();
    while (!modemReady && platform::MonotonicMs() - start < kModemReadingWaitMs) {
        platform::SleepMs(kModemReadingPollMs);
        Synchronize([&] { modemReady = !TFormHartModem || TFormHartModem->IsLastReadOk(); });
    }
    const std::string path = PortPath(port);
    return form_.FDevices[slot].ConnectMExFast(path.c_str(), slot, form_.FRtsAuto) != 0;
}

void TObmenThread::DisconnectAfterPoll(uint8_t slot) {
    form_.FDevices[slot].Disconnect();
    Synchronize([] {
        if (TFormHartModem) {
            TFormHartModem->UpdateMeasuredValue();
            TFormHartModem->EnableTimers(true);
        }
    });
}

void TObmenThread::WaitForPeriod(uint64_t start) {
    while (!isInterruptionRequested()) {
        const uint64_t elapsed = platform::MonotonicMs() - start;
        const int64_t period = form_.FPollPeriodMs;
        if (static_cast<int64_t>(elapsed) > period)
            return;
        const uint64_t left = static_cast<uint64_t>(period) - elapsed + 1;
        platform::SleepMs(static_cast<uint32_t>(std::min(left, kPeriodSliceMs)));
    }
}

bool TObmenThread::Poll(uint8_t slot, uint32_t type) {
    CHARTDevice& device = form_.FDevices[slot];
    bool result = true;

    // The live value of a trim; its outcome does not judge the poll.
    if (form_.FTrimMeasureMode)
        FTrimPolled = device.C1_ReadPrimaryVar(&device.FPolledPVUnits, &device.FPolledPV) != 0;

    if (form_.FMonitorMode) {
        const uint8_t revision = device.FUniqueIdentifier.universalRev;
        if ((revision > 6 && type != kTypeF962) || (type == kTypeE330 && revision >= 5)) {
            result = (type == kTypeE330 ? device.ReadMonitorDynamicVariables()
                                        : device.ReadMonitorDeviceVariables()) != 0;
        } else {
            uint32_t length = 0;
            result = device.ReadDynamicVariablesAndLoopCurrent(length) != 0;
            // The loop current only after good dynamic variables: a failed
            // read must not pass as a sample.
            if (result && type != kTypeF962)
                result = device.ReadCurrentInLoop() != 0;
        }
    }
    SyncShowStatus();

    // The further reads run only while the poll has succeeded so far, so
    // that they can neither hide its failure nor replace its error code.
    if (type != kTypeF962 && result) {
        if (device.GetFieldDeviceStatus() & FDS_MORE_STATUS_AVAILABLE) {
            result = device.ReadAdditionalDeviceStatus() != 0;
            if (result) {
                SyncShowAdditionalStatus();
                result = !FFailed;
            }
        }
        bool relay = false;
        if (result && type == kTypeE330)
            Synchronize([&] { relay = form_.MonitorRelayEnabled(); });
        if (relay) {
            uint8_t relay1 = 0;
            uint8_t relay2 = 0;
            result = device.C172_ReadRelayStatus(&relay1, &relay2) != 0;
            if (result)
                Synchronize([&] { form_.ShowRelayStatus(relay1, relay2); });
        }
    }
    return result;
}

void TObmenThread::EarlyEnd() {
    // The error first: closing the port clears the library's error code.
    SyncReportError();
    DisconnectAfterPoll(FAddress);
    FFailed = 1;
    form_.FThreadFinished = 1;
    SyncStopMonitor();
}

void TObmenThread::RunPolling() {
    const uint8_t slot = FAddress;
    CHARTDevice& device = form_.FDevices[slot];

    if (!ConnectForPoll(slot)) {
        EarlyEnd();
        return;
    }
    const uint32_t type = device.GetDevID();
    if (type != kTypeF962) {
        if (!device.ReadAdditionalDeviceStatus()) {
            EarlyEnd();
            return;
        }
        SyncShowAdditionalStatus();
    }
    // The verdict of the first status does not stop the run.
    FFailed = 0;
    uint64_t start = platform::MonotonicMs();
    DisconnectAfterPoll(slot);

    while (!isInterruptionRequested()) {
        WaitForPeriod(start);
        if (isInterruptionRequested())
            break;
        // The period runs from the start of one poll to the start of the next.
        start = platform::MonotonicMs();
        // A port that does not open skips this period, without a message.
        if (!ConnectForPoll(slot))
            continue;
        if (Poll(slot, type)) {
            SyncShowSample();
        } else {
            // A poll that the user's stop cut short is no device error.
            if (!isInterruptionRequested())
                SyncReportError();
            requestInterruption();
            FFailed = 1;
        }
        DisconnectAfterPoll(slot);
    }
    DisconnectAfterPoll(slot);
    form_.FThreadFinished = 1;
    SyncStopMonitor();
}

// ======================================================= the window's side

void TTMainForm::StartExchangeThread() {
    // A search walks every address and needs no line; the index -1 finds the
    // first unlisted slot, slot 0 after the search has reset the slots.
    // Polling needs the selected line's device: without a line, no run.
    const int index = TlbxDevicesList->currentRow();
    if (!FSearchMode && index < 0)
        return;
    const uint8_t slot = DeviceSlotOfListIndex(index);
    if (slot == ombrel::kNoSlot)
        return;
    if (FThreadRunning) {
        MessageBoxCentered(this, "Измерения уже были запущены!", "Измерение", MB_OK | MB_ICONERROR);
        return;
    }
    // The previous run has done its work: its last step was a synchronised
    // call, after which it only returns. Its object is freed once it has
    // ended, serving any call it still makes; from inside one of its calls
    // it cannot be waited for.
    if (FThreadObject) {
        if (FThreadObject->ServingSynchronizedCall() && !FThreadObject->isFinished())
            return;
        while (!FThreadObject->wait(20))
            QCoreApplication::processEvents();
        delete FThreadObject;
        FThreadObject = nullptr;
    }
    FThreadObject = new TObmenThread(*this, slot);
    FExchangeThread = FThreadObject;
    // Both before the start, so a run that ends at once is not overwritten.
    FThreadFinished = 0;
    FThreadRunning = 1;
    FThreadObject->start(QThread::HighPriority);
}

void TTMainForm::StopExchangeThread() {
    TObmenThread* thread = FExchangeThread;
    if (thread) {
        // The run has done its work when the worker is in its last
        // synchronised call (or past it).
        const bool finished = FThreadFinished != 0;
        if (!finished)
            thread->requestInterruption();
        // An exchange under way makes no further attempt.
        for (CHARTDevice& device : FDevices)
            device.setExitTransmit(1);
        if (thread->ServingSynchronizedCall() && !thread->isFinished()) {
            // Called from inside one of the thread's own synchronised calls:
            // the worker waits for this call and cannot end before it
            // returns. It has been asked to end. When this is its last call
            // the state is cleared now; otherwise the worker still runs, the
            // guard stays closed, and its last call (or a later stop) clears
            // the state.
            if (finished) {
                FExchangeThread = nullptr;
                FThreadRunning = 0;
            }
            return;
        }
        // Wait for the run to end, serving its synchronised calls. The worker
        // tests the request before each address and each poll, and the
        // library's exit flag and read time-outs bound what it is doing now.
        // When a run that is not a search has not ended within 5 s, every
        // device object is disconnected from here: the library then cancels
        // the read or write under way (it never closes a port under another
        // thread), and the worker ends by itself. No thread is ended by force.
        const bool search = FSearchMode != 0;
        const uint64_t start = platform::MonotonicMs();
        bool cancelled = false;
        // A stop served inside the wait may free the object.
        const QPointer<TObmenThread> alive(thread);
        while (alive && !thread->isFinished()) {
            platform::SleepMs(kStopWaitSliceMs);
            QCoreApplication::processEvents();
            if (!search && !cancelled && platform::MonotonicMs() - start >= kStopWaitLimitMs) {
                for (CHARTDevice& device : FDevices)
                    device.Disconnect();
                cancelled = true;
            }
        }
        if (FExchangeThread == thread)
            FExchangeThread = nullptr;
        if (alive && FThreadObject == thread) {
            thread->wait();
            delete thread;
            FThreadObject = nullptr;
        }
    }
    // Cleared only when no worker lives: a worker that runs still holds the
    // port, and the guard must keep every foreground action from it.
    if (!FThreadObject || FThreadObject->isFinished() || FThreadFinished)
        FThreadRunning = 0;
}

void TTMainForm::FinishExchangeThread() {
    TObmenThread* thread = FThreadObject;
    if (!thread)
        return;
    thread->Detach();
    thread->requestInterruption();
    for (CHARTDevice& device : FDevices)
        device.setExitTransmit(1);
    // A call that the worker had already posted is served (and does nothing).
    while (!thread->wait(20))
        QCoreApplication::processEvents();
    delete thread;
    FThreadObject = nullptr;
    FExchangeThread = nullptr;
}
