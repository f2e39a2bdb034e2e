#pragma once

// The fuzz driver's hang watchdog: a case hangs when it has used more
// processor time than the limit. Its wall time does not count, so a busy
// machine makes no case a hang.

#include <QtGlobal>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class FuzzWaechter
{
public:
    // Processor time in seconds of the thread that runs the cases.
    using Uhr = std::function<double()>;
    // Called on the watchdog's thread with the case that passed the limit.
    using Abbruch = std::function<void(qint64 pFall)>;

    // pGrenze <= 0: no watchdog.
    FuzzWaechter(double pGrenze, Uhr pUhr, Abbruch pAbbruch)
        : fGrenze(pGrenze), fUhr(std::move(pUhr)), fAbbruch(std::move(pAbbruch))
    {
        if (fGrenze > 0)
            fThread = std::thread([this] { wachen(); });
    }
    ~FuzzWaechter()
    {
        {
            const std::lock_guard<std::mutex> lock(fSperre);
            fEnde = true;
        }
        fSignal.notify_all();
        if (fThread.joinable())
            fThread.join();
    }
    FuzzWaechter(const FuzzWaechter &) = delete;
    FuzzWaechter &operator=(const FuzzWaechter &) = delete;

    // The processor-time clock of the calling thread.
    static Uhr prozessorzeitDiesesThreads()
    {
        clockid_t uhr{};
        if (pthread_getcpuclockid(pthread_self(), &uhr) != 0)
            uhr = CLOCK_PROCESS_CPUTIME_ID;
        return [uhr] {
            timespec t{};
            clock_gettime(uhr, &t);
            return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
        };
    }

    void beginne(qint64 pFall)
    {
        const double beginn = fUhr ? fUhr() : 0;
        {
            const std::lock_guard<std::mutex> lock(fSperre);
            fFall = pFall;
            fBeginn = beginn;
            fLaeuft = true;
        }
        fSignal.notify_all();
    }
    void fertig()
    {
        {
            const std::lock_guard<std::mutex> lock(fSperre);
            fLaeuft = false;
            ++fFertige;
        }
        fSignal.notify_all();
    }

private:
    // Waits for the case's end. On its one thread a case uses no more
    // processor time than wall time passes, so the limit cannot pass before
    // its rest has passed on the wall clock: the watchdog waits that long
    // (at least a hundredth of the limit) and looks at the clock again.
    void wachen()
    {
        std::unique_lock<std::mutex> lock(fSperre);
        while (!fEnde) {
            fSignal.wait(lock, [this] { return fEnde || fLaeuft; });
            if (fEnde)
                break;
            const qint64 fertige = fFertige;
            const auto zuEnde = [&] { return fEnde || fFertige != fertige; };
            double verbraucht = 0;
            while (!zuEnde()) {
                const double rest = std::max(fGrenze - verbraucht, fGrenze / 100);
                if (fSignal.wait_for(lock, std::chrono::duration<double>(rest), zuEnde))
                    break;
                verbraucht = fUhr() - fBeginn;
                if (verbraucht > fGrenze) {
                    fAbbruch(fFall);
                    fSignal.wait(lock, zuEnde);
                }
            }
        }
    }

    const double fGrenze;
    const Uhr fUhr;
    const Abbruch fAbbruch;
    std::mutex fSperre;
    std::condition_variable fSignal;
    qint64 fFall = 0;
    double fBeginn = 0;
    qint64 fFertige = 0;
    bool fLaeuft = false;
    bool fEnde = false;
    std::thread fThread; // last: started once the rest is ready
};
