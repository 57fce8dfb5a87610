// TObmenThread: the one worker thread of the main window. It runs one job and
// ends: the address walk of a device search (FSearchMode set at its start),
// or the polling of one device, for the monitor page (FMonitorMode) and for
// the live value of a range or zero trim (FTrimMeasureMode).
//
// The worker touches the window only through synchronised calls, which run on
// the main thread while the worker waits (a blocking queued call); they are
// served whenever the main thread processes events. It shares with the window
// the atomic flags of TTMainForm and the device object of its slot, which the
// main thread leaves alone while the thread runs (the exchange guard refuses
// every foreground action).
//
// Life: TTMainForm::StartExchangeThread creates and starts it;
// TTMainForm::StopExchangeThread asks it to end and waits, processing events,
// until its run has ended. Nothing ends it by force: it tests the stop
// request before each address and each poll, every exchange under way makes
// no further attempt once the library's exit flag is set, and every read of
// the library ends within its time-outs. The window frees the object once its
// run has ended.
#pragma once

#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>

class TTMainForm;

class TObmenThread : public QThread {
    Q_OBJECT
public:
    // address: the slot to poll (the walk tries every address itself).
    TObmenThread(TTMainForm& form, uint8_t address);
    ~TObmenThread() override;

    // The slot being polled, during a walk the address being tried; written
    // by the worker outside its synchronised calls, read inside them.
    uint8_t FAddress;
    // The run ended because a poll failed or the additional status rejected
    // the device.
    std::atomic<int32_t> FFailed{0};
    // The command 1 of the last poll in trim-measure mode succeeded; written
    // by the worker before the synchronised call that shows the poll.
    bool FTrimPolled = false;

    // Main thread only: true while the main thread is inside one of this
    // thread's synchronised calls (the worker then waits for it to return,
    // so it cannot end before).
    bool ServingSynchronizedCall() const { return serving_ > 0; }

    // The window is going away: from now on the synchronised calls do
    // nothing and return at once.
    void Detach() { detached_ = true; }

protected:
    void run() override;

private:
    void Execute();
    void RunAddressWalk();
    void RunPolling();
    void EarlyEnd();

    // One poll's commands; true when the poll succeeded.
    bool Poll(uint8_t slot, uint32_t type);
    // Sleeps until more than the polling period has passed since start (a
    // monotonic clock), or the thread is asked to end.
    void WaitForPeriod(uint64_t start);
    // ConnectDevice and DisconnectDevice as the worker runs them: the modem
    // tool and the port's name in synchronised calls, the port on the worker.
    bool ConnectForPoll(uint8_t slot);
    void DisconnectAfterPoll(uint8_t slot);

    // Runs call on the main thread and waits for it.
    void Synchronize(const std::function<void()>& call);
    void SyncAddFoundDevice();
    void SyncSearchFinished();
    void SyncReportError();
    void SyncShowStatus();
    void SyncShowAdditionalStatus();
    void SyncShowSample();
    void SyncStopMonitor();
    // Main thread, inside the run's last call.
    void ForgetRun();

    TTMainForm& form_;
    std::atomic<bool> detached_{false};
    int serving_ = 0; // main thread only
};
