/*
 * Drives a hosted plug-in through a scripted transport and collects what it plays. play installs a
 * ScriptedPlayHead and rewrites its PositionInfo before each block. It takes block sizes from
 * HostBlocks.sizes in turn, splits them at loop ends and relocations, and records every MIDI
 * message at its absolute sample along with the output's peak and whether both channels matched.
 * Three counters move together: position counts samples actually processed, hostSample is where
 * the host says its transport is, and rampPpq follows the song position under a tempo ramp. The
 * other helpers load a pattern through the saved state, filter and compare recorded messages, and
 * map a cycle choice to a normalised value.
 */
#include "tests/hosting/ScriptedHost.h"

#include "tests/hosting/HostedPlugin.h"

#include <algorithm>
#include <cmath>

namespace ostinel::hosting
{
namespace
{
double reportedPpq (double ppq, const HostBlocks& blocks)
{
    // A tick of zero or less means positions are reported exactly.
    if (blocks.tick <= 0.0)
        return ppq;
    // Example: with tick 0.25, ppq 1.4 is 5.6 ticks, reported as 1.5 when rounded to nearest and
    // 1.25 when rounded down.
    const double ticks = ppq / blocks.tick;
    return (blocks.roundDown ? std::floor (ticks) : std::round (ticks)) * blocks.tick;
}

// What the host tells a block starting at `ppq` of the song's bars: the signature in force and,
// as it reports it, where the bar began.
void tellBars (juce::AudioPlayHead::PositionInfo& info, double ppq, const HostBlocks& blocks)
{
    // Without a song, the signature set at the start of play stays in force and no bar start is
    // told.
    if (! blocks.song)
        return;
    const auto& meter = blocks.song->meterAt (ppq);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature{meter.numerator, meter.denominator});
    // When no bar start is given, whatever bar start info already holds is left as it was.
    if (const auto barStart = blocks.song->reportedBarStart (ppq, blocks.barReport))
        info.setPpqPositionOfLastBarStart (*barStart);
}
} // namespace

std::ostream& operator<< (std::ostream& out, const TimedMessage& m)
{
    // The status is printed in hex, then the stream switches back to decimal for the data bytes
    // and any later output.
    return out << "{" << m.sample << ", 0x" << std::hex << m.status << std::dec << ", " << m.data1 << ", " << m.data2
               << "}";
}

Played play (juce::AudioPluginInstance& plugin, const Transport& transport, int64_t totalSamples,
             const std::function<void (int64_t)>& afterBlock, const HostBlocks& blocks)
{
    // The buffer and prepareToPlay both use the largest block size, so every block fits, stopped
    // ones included; sizes must not be empty.
    const int largestBlock = *std::max_element (blocks.sizes.begin(), blocks.sizes.end());
    // Example: 120 bpm at 48000 Hz is 2 beats per second, which is 1/24000 quarter note per
    // sample.
    const double beatsPerSample = transport.bpm / 60.0 / transport.sampleRate;

    ScriptedPlayHead playHead;
    playHead.info.setBpm (transport.bpm);
    playHead.info.setTimeSignature (juce::AudioPlayHead::TimeSignature{transport.numerator, transport.denominator});
    playHead.info.setIsPlaying (true);
    plugin.setPlayHead (&playHead);
    plugin.prepareToPlay (transport.sampleRate, largestBlock);

    const bool looping = blocks.loopEnd > blocks.loopStart;
    // Maps a song position to the host's sample clock at the fixed transport tempo; with the
    // numbers above, ppq 4 from a start of 0 is sample 96000.
    const auto hostSampleAt = [&] (double ppq) { return std::llround ((ppq - transport.startPpq) / beatsPerSample); };
    if (looping)
    {
        playHead.info.setIsLooping (true);
        playHead.info.setLoopPoints (juce::AudioPlayHead::LoopPoints{blocks.loopStart, blocks.loopEnd});
    }

    Played played;
    juce::AudioBuffer<float> buffer (2, largestBlock);
    juce::MidiBuffer midi;
    int64_t position = 0;   // samples played
    int64_t hostSample = 0; // where the host's transport is, in samples from the start
    int64_t bufferLeft = 0; // of the host's buffer, after a piece that ended at the loop's end
    double rampPpq = transport.startPpq;
    auto relocation = blocks.relocations.begin();
    // Each block first clears the audio and the MIDI, so everything in the output came from the
    // plug-in. Message times are offset by position rather than hostSample, so they keep
    // increasing across loops and relocations.
    const auto processBlock = [&] (int64_t n)
    {
        // Resizes in place without keeping or clearing old content and without reallocating, since
        // no block is larger than the initial size.
        buffer.setSize (2, static_cast<int> (n), false, false, true);
        buffer.clear();
        midi.clear();
        plugin.processBlock (buffer, midi);

        played.peak = std::max (played.peak, buffer.getMagnitude (0, static_cast<int> (n)));
        for (int i = 0; i < n; ++i)
            played.channelsAgree = played.channelsAgree && buffer.getSample (0, i) == buffer.getSample (1, i);
        for (const auto metadata : midi)
        {
            const auto* bytes = metadata.data;
            played.messages.push_back ({position + metadata.samplePosition, bytes[0],
                                        metadata.numBytes > 1 ? bytes[1] : 0, metadata.numBytes > 2 ? bytes[2] : 0});
        }
        return n;
    };
    // block indexes sizes cyclically and advances only when a new host buffer starts, not when a
    // piece of one is split off.
    for (size_t block = 0; position < totalSamples;)
    {
        // A relocation fires only when position equals its atSample exactly; the clamp below makes
        // sure a block ends there.
        if (relocation != blocks.relocations.end() && relocation->atSample == position)
        {
            rampPpq = relocation->toPpq;
            hostSample = hostSampleAt (relocation->toPpq);
            // A relocation starts a fresh host buffer and drops whatever was left of the split
            // one.
            bufferLeft = 0;
            // Stopped, the host tells where it was located.
            playHead.info.setIsPlaying (false);
            playHead.info.setTimeInSamples (hostSample);
            playHead.info.setPpqPosition (reportedPpq (relocation->toPpq, blocks));
            // Stopped blocks are full-size and count toward position, but hostSample does not move
            // while stopped.
            for (int stopped = 0; stopped < relocation->stoppedBlocks; ++stopped)
                position += processBlock (largestBlock);
            playHead.info.setIsPlaying (true);
            ++relocation;
        }
        if (bufferLeft == 0)
            bufferLeft = blocks.sizes[block++ % blocks.sizes.size()];
        auto n = std::min<int64_t> (bufferLeft, totalSamples - position);
        // A block never runs past the next relocation's sample.
        if (relocation != blocks.relocations.end())
            n = std::min<int64_t> (n, relocation->atSample - position);
        bool wraps = false;
        if (looping && blocks.ramp)
        {
            // Inside a ramp the loop's end lies where the song's positions reach it.
            const double beatsPerSampleNow = blocks.ramp->tempoAt (rampPpq) / 60.0 / transport.sampleRate;
            // Samples until the ramp reaches loopEnd at this block's starting tempo, rounded up
            // with a small tolerance and never less than one; for example, tempo 60 at 48000 Hz
            // with 0.5 beats to go gives 24000.
            const auto untilEnd = std::max<int64_t> (1, static_cast<int64_t> (std::ceil ((blocks.loopEnd - rampPpq) / beatsPerSampleNow - 1e-6)));
            // The block wraps only if the loop end is still ahead and falls within it, and it is
            // then cut to end exactly there.
            wraps = rampPpq < blocks.loopEnd && untilEnd <= n;
            if (wraps)
                n = untilEnd;
        }
        else if (looping && hostSample < hostSampleAt (blocks.loopEnd))
        {
            // Without a ramp, the loop end is a fixed host sample: the block is cut there and
            // wraps only if it ends exactly on it. Once hostSample is at or past that sample,
            // blocks are no longer cut.
            n = std::min<int64_t> (n, hostSampleAt (blocks.loopEnd) - hostSample);
            wraps = hostSample + n == hostSampleAt (blocks.loopEnd);
        }
        // The unplayed rest of the host buffer is kept for the next piece, which continues from
        // the loop start if this piece wrapped.
        bufferLeft -= n;
        // Under a ramp the position is the stepped rampPpq; otherwise it is derived from
        // hostSample at the fixed tempo.
        const double ppq = blocks.ramp ? rampPpq : transport.startPpq + static_cast<double> (hostSample) * beatsPerSample;
        if (blocks.ramp)
            playHead.info.setBpm (blocks.ramp->toldAt (ppq, blocks.tempoLags));
        playHead.info.setTimeInSamples (hostSample);
        playHead.info.setPpqPosition (reportedPpq (ppq, blocks));
        tellBars (playHead.info, ppq, blocks);

        position += processBlock (n);
        hostSample += n;
        if (blocks.ramp)
            rampPpq = wraps ? blocks.loopStart : rampPpq + static_cast<double> (n) * blocks.ramp->tempoAt (ppq) / 60.0 / transport.sampleRate;
        if (wraps)
            hostSample = hostSampleAt (blocks.loopStart);
        if (afterBlock)
            afterBlock (position);
    }
    // The play head is a local of this call, so the plug-in is detached from it before returning.
    plugin.releaseResources();
    plugin.setPlayHead (nullptr);
    // Sorting by sample, then status and data, gives an order that does not depend on emission
    // order within a sample.
    std::sort (played.messages.begin(), played.messages.end());
    return played;
}

void loadPattern (juce::AudioPluginInstance& plugin, const juce::String& text)
{
    auto tree = stateTree (plugin);
    // On failure this ASSERT returns from the function, leaving the plug-in's state untouched.
    ASSERT_NE (tree, nullptr);
    // Only the pattern attribute changes; the rest of the saved state is written back as it was.
    tree->setAttribute ("pattern", text);
    loadComponentState (plugin, blockOf (*tree));
}

std::vector<TimedMessage> messagesWithStatus (const std::vector<TimedMessage>& messages, int statusHighNibble)
{
    std::vector<TimedMessage> result;
    for (const auto& m : messages)
        if ((m.status & 0xf0) == statusHighNibble)
            result.push_back (m);
    return result;
}

std::vector<int64_t> noteOnSamples (const std::vector<TimedMessage>& messages)
{
    std::vector<int64_t> samples;
    for (const auto& m : messagesWithStatus (messages, 0x90))
        samples.push_back (m.sample);
    return samples;
}

::testing::AssertionResult sameMessages (const std::vector<TimedMessage>& played,
                                         const std::vector<TimedMessage>& expected)
{
    // Zero slack: every message must land on its exact sample.
    return sameMessagesWithin (played, expected, 0);
}

::testing::AssertionResult sameMessagesWithin (const std::vector<TimedMessage>& played,
                                               const std::vector<TimedMessage>& expected, int64_t slack)
{
    // The counts must match first; after that, the first pair that differs is reported.
    if (played.size() != expected.size())
        return ::testing::AssertionFailure() << played.size() << " messages played, " << expected.size() << " expected";
    for (size_t i = 0; i < played.size(); ++i)
    {
        const auto& p = played[i];
        const auto& e = expected[i];
        // Example: with slack 2, a note expected at sample 1000 passes if played at 998 or 1002,
        // but not at 1003.
        if (p.status != e.status || p.data1 != e.data1 || p.data2 != e.data2 || std::abs (p.sample - e.sample) > slack)
            return ::testing::AssertionFailure() << "message " << i << " played " << p << ", expected " << e;
    }
    return ::testing::AssertionSuccess();
}

float cycleChoice (int index)
{
    // Five choices spread over 0 to 1: index 0 gives 0, index 2 gives 0.5 and index 4 gives 1.
    return static_cast<float> (index) / 4.0f;
}

} // namespace ostinel::hosting
