// How many processors of the machine nobody uses: the recorder's writer
// thread only pays for itself while one is free (on a busy machine it takes
// turns with the thread that maps the frames, and the hand-overs cost more
// than the overlap gains). The count is the machine's idle time over the
// wall time of the last sampling period, taken at most every 100 ms.
#pragma once

#include <afx.h>

class CFreeProcessors {
public:
    // The free processors as last sampled (a new sample is taken when the
    // last is 100 ms old); before two samples, or where the system does not
    // tell its idle time, every processor counts as free.
    double Sample();

    // Tests fix the answer (a negative value lifts it). In the debug build
    // the environment variable LEDSUITE_FREE_PROCESSORS fixes it for a whole
    // test program; the release build never reads it.
    static void SetForTests(double free);

private:
    long long m_lastTicks = 0; // performance counter of the last sample
    unsigned long long m_lastIdle = 0; // the system's idle time then (100 ns)
    double m_free = -1;
};
