// The heartbeat on its own: beats on the grid of its deadlines, however long
// the work of each beat takes.
#include "Heartbeat.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits for the heartbeat's timer as the program's message loop does, until
// it has beaten `beats` times.
void runUntil(Heartbeat& heartbeat, const int& beaten, int beats) {
    while (beaten < beats) {
        ASSERT_EQ(WaitForSingleObject(heartbeat.waitHandle(), 2000), WAIT_OBJECT_0)
            << "no wake-up within two seconds after beat " << beaten;
        heartbeat.signalled();
    }
}

// A beat whose work takes 40 ms: the wait that follows is shortened by it,
// so the tenth beat still comes one second after the start and ends 40 ms
// later, 1.04 s in all. Were each wait a whole period from the end of the
// beat before, the ten would take 1.4 s. The bound lies between, far from
// both: on a loaded machine a wake-up may be late, but on the grid only the
// last one's lateness shows, where it would add up beat after beat. It
// checks when the beats come, not how fast anything runs.
TEST(Heartbeat, TheTimeABeatTakesDoesNotAddToTheWait) {
    int beaten = 0;
    Heartbeat heartbeat(100ms, [&beaten] {
        ++beaten;
        Sleep(40);
    });
    const Clock::time_point started = Clock::now();
    heartbeat.start();
    runUntil(heartbeat, beaten, 10);
    const Clock::duration lasted = Clock::now() - started;
    heartbeat.stop();
    EXPECT_GE(lasted, 1s) << "the tenth beat came before its deadline";
    EXPECT_LT(lasted, 1250ms)
        << "ten beats lasted "
        << std::chrono::duration_cast<std::chrono::milliseconds>(lasted).count() << " ms";
}

} // namespace
