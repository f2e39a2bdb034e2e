#include "tests/fuzz/FuzzWaechter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// A processor clock the test sets, which counts how often it was read.
class TestUhr
{
public:
    double lesen()
    {
        const std::lock_guard<std::mutex> lock(fSperre);
        ++fGelesen;
        fSignal.notify_all();
        return fZeit;
    }
    void stellen(double pZeit)
    {
        const std::lock_guard<std::mutex> lock(fSperre);
        fZeit = pZeit;
    }
    // Waits until the clock has been read n times more than it had been,
    // or the case was stopped.
    void warteAufLesungen(int n)
    {
        std::unique_lock<std::mutex> lock(fSperre);
        const int ziel = fGelesen + n;
        fSignal.wait(lock, [&] { return fGelesen >= ziel || fAbgebrochen >= 0; });
    }

    void abgebrochen(qint64 pFall)
    {
        const std::lock_guard<std::mutex> lock(fSperre);
        fAbgebrochen = pFall;
        fSignal.notify_all();
    }
    qint64 warteAufAbbruch()
    {
        std::unique_lock<std::mutex> lock(fSperre);
        fSignal.wait(lock, [&] { return fAbgebrochen >= 0; });
        return fAbgebrochen;
    }
    qint64 abbruch()
    {
        const std::lock_guard<std::mutex> lock(fSperre);
        return fAbgebrochen;
    }

private:
    std::mutex fSperre;
    std::condition_variable fSignal;
    double fZeit = 0;
    int fGelesen = 0;
    qint64 fAbgebrochen = -1;
};

} // namespace

// A case that waits for the processor (a busy machine) is no hang however
// long it lasts on the wall clock; one that has used more processor time
// than the limit is stopped, naming the case.
TEST(FuzzWaechter, ACaseIsAHangByItsProcessorTimeNotByItsWallTime)
{
    TestUhr uhr;
    FuzzWaechter waechter(0.02, [&] { return uhr.lesen(); }, [&](qint64 pFall) { uhr.abgebrochen(pFall); });

    waechter.beginne(1);
    // Read twice more: the limit has passed twice on the wall clock.
    uhr.warteAufLesungen(2);
    waechter.fertig();
    EXPECT_EQ(uhr.abbruch(), -1);

    waechter.beginne(2);
    uhr.stellen(0.03);
    EXPECT_EQ(uhr.warteAufAbbruch(), 2);
    waechter.fertig();
}
