#pragma once

#include <ctime>

// This thread's processor time in milliseconds: unlike the wall clock, other processes on a busy
// machine do not add to it.
inline double threadMilliseconds()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) * 1e3 + static_cast<double> (now.tv_nsec) * 1e-6;
}
