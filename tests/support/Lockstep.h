#pragma once

#include <atomic>
#include <thread>

namespace ostinel::test
{
// Runs `audio (step)` on a thread of its own and `message (step)` on this one, step by step: a
// message step starts once its audio step is done, while the next audio step may run beside
// it. The two sides keep step through relaxed counters, which order nothing for the race
// checker, so every value the steps share must be shared safely on its own.
template <typename Audio, typename Message>
void runInLockstep (int steps, Audio&& audio, Message&& message)
{
    std::atomic<int> audioDone { 0 }, messageDone { 0 };
    std::thread audioThread (
        [&]
        {
            for (int step = 0; step < steps; ++step)
            {
                audio (step);
                audioDone.store (step + 1, std::memory_order_relaxed);
                while (messageDone.load (std::memory_order_relaxed) < step)
                    std::this_thread::yield();
            }
        });

    for (int step = 0; step < steps; ++step)
    {
        while (audioDone.load (std::memory_order_relaxed) <= step)
            std::this_thread::yield();
        message (step);
        messageDone.store (step + 1, std::memory_order_relaxed);
    }
    audioThread.join();
}
} // namespace ostinel::test
