/*
 * Sends queued messages from a high-priority thread as they fall due, to whatever output sendTo
 * last set. It holds the lock for each send, so a change of output waits for that send to finish.
 */
#include "standalone/MidiSender.h"

namespace
{
// A message due within this many milliseconds goes now; the thread looks again every millisecond.
constexpr double earlyMilliseconds = 0.5;
constexpr int pollMilliseconds = 1;
} // namespace

MidiSender::MidiSender (MidiHandOver& queueToSend) : juce::Thread ("MIDI output"), queue (queueToSend)
{
    startThread (Priority::high);
}

MidiSender::~MidiSender()
{
    stopThread (1000);
}

void MidiSender::sendTo (Output newOutput)
{
    const juce::ScopedLock lock (outputLock);
    output = std::move (newOutput);
}

void MidiSender::run()
{
    while (! threadShouldExit())
    {
        MidiHandOver::Message message;
        // It peeks before it pops, so a message not yet due stays queued. A message due at 1000.3
        // ms with the clock at 999.9 goes now, since 999.9 + 0.5 ≥ 1000.3.
        while (queue.peek (message) && message.time <= juce::Time::getMillisecondCounterHiRes() + earlyMilliseconds)
        {
            queue.pop (message);
            const juce::ScopedLock lock (outputLock);
            if (output)
                output (juce::MidiMessage (message.bytes, message.size));
        }
        wait (pollMilliseconds);
    }
}
