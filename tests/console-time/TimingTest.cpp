// The pauses the console keeps on the line, as the logger sees them: the
// simulator's timed record of every byte it receives.

#include "../console-form/ConsoleFormFixture.h"

#include "WindowInput.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

using namespace logbridge;
using namespace consoletest;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double Ms(Clock::time_point T)
{
    return std::chrono::duration<double, std::milli>(T.time_since_epoch()).count();
}

// The commands in the simulator's record: time and byte.
std::vector<std::pair<double, int>> Commands(const std::string &Log)
{
    std::vector<std::pair<double, int>> out;
    FILE *f = std::fopen(Log.c_str(), "r");
    if (!f)
        return out;
    char line[128];
    while (std::fgets(line, sizeof line, f)) {
        double at = 0;
        unsigned byte = 0;
        if (std::sscanf(line, "%lf rx %x", &at, &byte) == 2)
            out.push_back({at, int(byte)});
    }
    std::fclose(f);
    return out;
}

// The first command Byte after From (ms), or a negative time.
double FirstAfter(const std::vector<std::pair<double, int>> &Log, int Byte, double From)
{
    for (const auto &[at, b] : Log)
        if (b == Byte && at >= From)
            return at;
    return -1;
}

// When a sleeping thread woke late while a test ran, on any processor. Under
// load a wait still lasts at least its length; only while the machine keeps
// time does it end soon after, so only then is an upper bound checked. (A
// virtual machine can be slow to wake one idle processor and not the others.)
class TLoadWatch {
public:
    TLoadWatch()
    {
        for (unsigned cpu = 0; cpu < std::max(1u, std::thread::hardware_concurrency()); ++cpu)
            FThreads.emplace_back([this, cpu] {
                cpu_set_t set;
                CPU_ZERO(&set);
                CPU_SET(cpu, &set);
                pthread_setaffinity_np(pthread_self(), sizeof set, &set);
                std::unique_lock<std::mutex> lock(FLock);
                for (;;) {
                    const double start = Ms(Clock::now());
                    if (FChanged.wait_for(lock, 10ms, [this] { return FDone; }))
                        return;
                    const double end = Ms(Clock::now());
                    if (end - start > 11)
                        FLate.push_back({start, end});
                }
            });
    }
    ~TLoadWatch()
    {
        {
            std::lock_guard<std::mutex> lock(FLock);
            FDone = true;
        }
        FChanged.notify_all();
        for (std::thread &t : FThreads)
            t.join();
    }
    // The most that a 10 ms sleep overlapping From..To overslept (ms).
    double WorstBetween(double From, double To)
    {
        std::lock_guard<std::mutex> lock(FLock);
        double worst = 0;
        for (const auto &[start, end] : FLate)
            if (end > From && start < To)
                worst = std::max(worst, end - start - 10);
        return worst;
    }

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FDone = false;
    std::vector<std::pair<double, double>> FLate;
    std::vector<std::thread> FThreads;
};

class LineTiming : public ConsoleForm {
protected:
    std::string Log() const { return Folder() + "/line.log"; }
    orvasim::TSimOptions Logged()
    {
        orvasim::TSimOptions o = SimOptions();
        o.LogPath = Log();
        return o;
    }
    // Whether the machine kept time from From to To (ms) closely enough to
    // hold What to within Margin ms: a stall of half of it at each of the
    // two ends still fits. Says so when it did not.
    bool Calm(double From, double To, double Margin, const std::string &What)
    {
        const double worst = Load.WorstBetween(From, To);
        if (worst <= Margin / 2)
            return true;
        const std::string note = "upper bound of " + What +
                                 " not checked: a 10 ms sleep meanwhile woke " +
                                 std::to_string(worst) + " ms late";
        RecordProperty("note", note);
        std::printf("note: %s\n", note.c_str());
        return false;
    }
    TLoadWatch Load;
};

TEST_F(LineTiming, TheDownloadWaitsBeforeItsFirstCommandAndBetweenPrepareAndSend)
{
    orvasim::TSimulator sim(Logged());
    TForm1 &f = Linked(sim);
    f.Timer1->SetEnabled(false);
    f.ShowForm();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.PageControl1->SetActivePage(f.TabSheet2);
    f.dxButton3->SetFocus();
    ASSERT_TRUE(ServeUntil([&] { return f.ActiveControl() == f.dxButton3; }, 10s));
    const double pressed = Ms(Clock::now());
    windowinput::Key(&f, Qt::Key_F3);
    // The logger records each command as it takes it in.
    std::vector<std::pair<double, int>> log;
    ASSERT_TRUE(ServeUntil(
        [&] {
            log = Commands(Log());
            return FirstAfter(log, 'R', pressed) > 0;
        },
        10s))
        << "no stream request after F3";

    const double e = FirstAfter(log, 'E', pressed);
    ASSERT_GT(e, 0) << "no presence command after F3";
    EXPECT_GE(e - pressed, 100) << "the download's first command came too soon";
    // The prepare command goes once the reply to "a" is in, which the logger
    // sends after it has taken "a" in: the stream is asked for 500 ms after
    // that at the earliest.
    const double a = FirstAfter(log, 'a', e), s = FirstAfter(log, 'S', e),
                 r = FirstAfter(log, 'R', e);
    ASSERT_GT(a, 0);
    ASSERT_GT(s, a);
    ASSERT_GT(r, s);
    EXPECT_GE(r - a, 500) << "the stream was asked for too soon after the prepare command";
    if (Calm(pressed, e, 50, "the wait before the first command")) {
        EXPECT_LE(e - pressed, 150);
    }
    if (Calm(s, r, 50, "the wait before the stream request")) {
        EXPECT_LE(r - s, 550);
    }
}

TEST_F(LineTiming, LiveReadingsComeAtTheirInterval)
{
    orvasim::TSimulator sim(Logged());
    TForm1 &f = Linked(sim);
    ASSERT_TRUE(f.Timer1->Enabled());
    ASSERT_EQ(f.Timer1->Interval(), 1000u);
    // Started afresh, the timer's k-th reading comes k intervals on at the earliest.
    f.Timer1->SetEnabled(false);
    const double from = Ms(Clock::now());
    f.Timer1->SetEnabled(true);
    std::vector<double> ticks;
    ASSERT_TRUE(ServeUntil(
        [&] {
            ticks.clear();
            for (const auto &[at, b] : Commands(Log()))
                if (b == 'E' && at >= from)
                    ticks.push_back(at);
            return ticks.size() >= 4;
        },
        30s))
        << ticks.size() << " readings";
    for (size_t k = 0; k < ticks.size(); ++k)
        EXPECT_GE(ticks[k] - from, 1000.0 * double(k + 1)) << "reading " << k << " came too soon";
    for (size_t i = 1; i < ticks.size(); ++i)
        if (Calm(ticks[i - 1] - 50, ticks[i], 50, "interval " + std::to_string(i))) {
            EXPECT_NEAR(ticks[i] - ticks[i - 1], 1000, 50)
                << "between readings " << i - 1 << " and " << i;
        }

    // Five seconds with the track bar at 5.
    f.TrackBar1->SetPosition(5);
    ASSERT_EQ(f.Timer1->Interval(), 5000u);
}

} // namespace
