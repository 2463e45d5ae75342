/*
 * Tests CyclePlayer through PlayerHarness on a cycle of cycleSamples, which the timing cases show
 * is 88200 samples. The tests cover where note-ons and note-offs land, how long notes last, the
 * voice limit and retriggering, and how stopping, host jumps, restarts, re-preparing, bypass and
 * switching between the host's clock and the player's own clock move playback. Most tests compare
 * the harness's recorded Played messages (sample, note-on flag, pitch, controller, channel, level)
 * with an expected list, or with a reference run fed the same events in 512-sample blocks.
 */
#include "PlayerHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using ostinel::test::noteAt;
using ostinel::test::NoteOn;
using ostinel::test::noteOns;
using ostinel::test::Played;
using ostinel::test::PlayerHarness;
using quillmere::Event;

namespace
{

constexpr int64_t cycleSamples = PlayerHarness::samplesPerCycle;

// Built from a note at the given start, so the harness records it with the note's pitch and the
// given controller number, as the silent-controller test expects.
Event controllerAt (double start, int32_t controller, double level)
{
    Event e = noteAt (start);
    e.controller = controller;
    e.level = level;
    return e;
}

// A mix of notes that cross block ends, share pitches and start close together.
std::vector<Event> busyCycle()
{
    std::vector<Event> events;
    // Starts step by 0.0411 of a cycle, about 3625 samples, while lengths cycle through five
    // values and pitches through seven, so notes overlap, repeat pitches and cross 512-sample
    // block ends.
    for (int i = 0; i < 24; ++i)
        events.push_back (noteAt (i * 0.0411 + 0.0007, 0.02 + 0.013 * (i % 5), 40 + i % 7));
    events.push_back (controllerAt (0.33337, 7, 0.5));
    return events;
}

} // namespace

TEST (PlayerTiming, EventsSoundAtTheFirstSampleTheirStartReaches)
{
    struct Case { double start; int64_t sample; };
    // A start is a fraction of the cycle, and the note sounds at the ceiling of start times 88200:
    // 0.1234 gives 10883.88, so 10884. Each later cycle adds cycleSamples.
    const std::vector<Case> cases {
        { 0.0, 0 },
        { 0.25, 22050 },
        { 0.5, 44100 },
        { 0.1234, 10884 },  // 10883.88 samples in
        { 0.9999, 88192 },  // 88191.18 samples in
    };

    for (const auto& c : cases)
    {
        PlayerHarness h;
        h.play ({ noteAt (c.start) });
        h.freeBlocks (2 * cycleSamples, 512);

        const std::vector<int64_t> expected { c.sample, c.sample + cycleSamples };
        EXPECT_EQ (h.noteOnSamples(), expected) << "start " << c.start;
    }
}

TEST (PlayerTiming, EventAtTheVeryEndOfTheCycleIsDropped)
{
    PlayerHarness h;
    h.play ({ noteAt (1.0), noteAt (0.5, 0.01, 61) });
    h.freeBlocks (3 * cycleSamples, 512);

    // The event at 1.0 never sounds; only the note at 0.5 is heard, at 44100 in each of the three
    // cycles.
    const std::vector<int64_t> expected { 44100, 44100 + cycleSamples, 44100 + 2 * cycleSamples };
    EXPECT_EQ (h.noteOnSamples(), expected);
}

TEST (PlayerTiming, BlockSizesDoNotMoveAnyMessage)
{
    PlayerHarness reference;
    reference.play (busyCycle());
    // The reference plays all three cycles in one block, so splitting the same span into any block
    // sizes must give identical messages.
    reference.freeBlock (static_cast<int> (3 * cycleSamples));
    ASSERT_FALSE (reference.played.empty());

    const std::vector<std::vector<int>> blockPatterns { { 1 }, { 64 }, { 441 }, { 512 }, { 4096 }, { 17, 512, 3, 1000, 1 } };

    for (bool followHost : { false, true })
        for (const auto& sizes : blockPatterns)
        {
            PlayerHarness h;
            h.play (busyCycle());
            for (size_t i = 0; h.clock < 3 * cycleSamples; ++i)
            {
                // The last block is cut short so that each run stops exactly at three cycles, and
                // sizes repeat through the pattern.
                const int n = static_cast<int> (std::min<int64_t> (sizes[i % sizes.size()], 3 * cycleSamples - h.clock));
                // hostBlock reports the harness clock as the host position, so host-driven runs
                // must agree with the own-clock reference.
                if (followHost)
                    h.hostBlock (n, h.clock);
                else
                    h.freeBlock (n);
            }
            EXPECT_EQ (h.played, reference.played) << "first block size " << sizes[0] << (followHost ? " on the host's clock" : "");
        }
}

TEST (PlayerVoices, NoteLengthFollowsEventLengthAndBothGates)
{
    struct Case { double length; double eventGate; double gate; int64_t samples; };
    // Note length is event length times the event's gate times the gate setting, with each gate
    // held to 0.01..1. For example, 0.2 of a cycle is 17640 samples, and times 0.01 that is 176.4,
    // which gives 176; with both gates at 0.01 it is 1.764, which gives 2.
    const std::vector<Case> cases {
        { 0.25, 1.0, 1.0, 22050 },
        { 0.25, 1.0, 0.5, 11025 },
        { 0.25, 0.5, 1.0, 11025 },
        { 0.25, 1.0, 2.0, 22050 },   // the gate setting is at most 1
        { 0.2, 1.0, 0.001, 176 },    // and at least 0.01: 176.4 samples
        { 0.2, 0.001, 1.0, 176 },    // so is the event's own gate
        { 0.2, -3.0, 0.01, 2 },      // 1.764 samples
        { 0.0, 1.0, 1.0, 1 },        // a note lasts at least one sample
        { 0.9, 1.0, 1.0, 79380 },    // across many blocks
    };

    for (const auto& c : cases)
    {
        PlayerHarness h;
        h.settings.gate = c.gate;
        Event e = noteAt (0.05, c.length);
        e.gate = c.eventGate;
        h.play ({ e });
        // Blocks of 333 samples make the 79380-sample note end many blocks after it starts.
        h.freeBlocks (cycleSamples, 333);

        const auto ons = h.noteOns();
        const auto offs = h.noteOffs();
        ASSERT_EQ (ons.size(), 1u) << "length " << c.length;
        ASSERT_EQ (offs.size(), 1u) << "length " << c.length;
        EXPECT_EQ (offs[0].sample - ons[0].sample, c.samples) << "length " << c.length << " gate " << c.gate;
    }
}

TEST (PlayerVoices, RetriggeredPitchEndsTheOldNoteFirstWhateverItsChannel)
{
    PlayerHarness h;
    Event first = noteAt (0.1, 0.5, 60);
    first.channel = 2;
    Event second = noteAt (0.2, 0.1, 60);
    second.channel = 5;
    h.play ({ first, second });
    h.freeBlocks (cycleSamples / 2, 512);

    // The second note starts at 0.2 × 88200. The old note is ended on its own channel 2 at that
    // same sample, before the new note-on on channel 5.
    const int64_t at = 17640;  // 0.2 of the cycle
    const std::vector<Played> expected {
        { 8820, true, 60, -1, 2, 1.0 },
        { at, false, 60, -1, 2, 0.0 },
        { at, true, 60, -1, 5, 1.0 },
        { at + 8820, false, 60, -1, 5, 0.0 },
    };
    EXPECT_EQ (h.played, expected);
}

TEST (PlayerVoices, SilentNotesAreSkippedButSilentControllersAreSent)
{
    Event silent = noteAt (0.1);
    silent.level = 0.0;
    Event negative = noteAt (0.2, 0.01, 61);
    negative.level = -0.5;

    PlayerHarness h;
    // Notes with a level of zero or below send nothing. The controllers at 0.3 and 0.4 (26460 and
    // 35280) are still sent, with -2.0 arriving as 0.0.
    h.play ({ silent, negative, controllerAt (0.3, 74, 0.0), controllerAt (0.4, 75, -2.0) });
    h.freeBlocks (cycleSamples, 512);

    const std::vector<Played> expected {
        { 26460, true, 60, 74, 0, 0.0 },
        { 35280, true, 60, 75, 0, 0.0 },
    };
    EXPECT_EQ (h.played, expected);
}

TEST (PlayerVoices, AtMostSixtyFourNotesSound)
{
    std::vector<Event> chord;
    for (int32_t pitch = 0; pitch < 70; ++pitch)
        chord.push_back (noteAt (0.0, 0.5, pitch));

    PlayerHarness h;
    h.play (chord);
    h.freeBlocks (cycleSamples / 4, 512);

    // Seventy notes start together; only 64 note-ons are expected, so six are dropped.
    EXPECT_EQ (h.noteOns().size(), 64u);
}

TEST (PlayerTransport, StoppingEndsSoundingNotesOnceAtTheFirstSample)
{
    PlayerHarness h;
    // Pitch 64 starts at about 88 samples and lasts about 88, so it has ended before the stop;
    // only 60 and 62 still sound at 1024.
    h.play ({ noteAt (0.0, 0.5, 60), noteAt (0.0, 0.5, 62), noteAt (0.001, 0.001, 64) });
    h.freeBlocks (1024, 512);
    h.played.clear();

    h.stoppedBlock (256);
    // This second stopped block must add no further note-offs.
    h.stoppedBlock (256);

    const std::vector<Played> expected {
        { 1024, false, 60, -1, 0, 0.0 },
        { 1024, false, 62, -1, 0, 0.0 },
    };
    EXPECT_EQ (h.played, expected);
    EXPECT_FALSE (h.player.sounding);
}

namespace
{

// Plays quarter notes from the start up to `playedUpTo`, then follows a host that jumps to `jumpTo`
// (in samples), reporting the jump first in an empty block when asked, as some hosts do; returns the
// pitches that sound from the jump to the end of the cycle it lands in.
std::vector<int32_t> pitchesAfterJump (int64_t playedUpTo, double jumpTo, bool emptyBlockFirst)
{
    PlayerHarness h;
    // Pitches 1 to 4 mark the quarters, at 0, 22050, 44100 and 66150 samples.
    h.play ({ noteAt (0.0, 0.01, 1), noteAt (0.25, 0.01, 2), noteAt (0.5, 0.01, 3), noteAt (0.75, 0.01, 4) });
    h.hostBlocks (0, playedUpTo, 480);
    h.played.clear();

    const int64_t jumpedAt = h.clock;
    // The samples from the landing point to the end of its cycle, e.g. a jump to 26460 leaves
    // 61740.
    const auto restOfCycle = static_cast<int64_t> (cycleSamples - std::fmod (jumpTo, double (cycleSamples)));
    const quillmere::PlayPosition landing { PlayerHarness::bpm, jumpTo * PlayerHarness::ppqAt (1), true, true };
    h.settings.freeRunning = false;
    if (emptyBlockFirst)
        h.block (0, landing);
    h.block (480, landing);
    h.hostBlocks (static_cast<int64_t> (jumpTo) + 480, restOfCycle - 480, 480);

    std::vector<int32_t> pitches;
    // Only note-ons before the end of the cycle the jump lands in are kept, counted on the harness
    // clock from the moment of the jump.
    for (const auto& p : h.noteOns())
        if (p.sample < jumpedAt + restOfCycle)
            pitches.push_back (p.pitch);
    return pitches;
}

} // namespace

TEST (PlayerTransport, HostJumpsReplayOrSkipByWhereTheyLand)
{
    struct Case { const char* name; int64_t playedUpTo; double jumpTo; std::vector<int32_t> pitchesAfterJump; };
    // 70560 is 0.8 of a cycle and 26460 is 0.3, so the notes at 0.5 and 0.75 sound again. 66151 is
    // one sample past pitch 4's start at 66150, so a small step back must not repeat that note,
    // while a step of more than 22.97 samples does.
    const std::vector<Case> cases {
        { "back half a cycle replays what lies between", 70560, 26460.0, { 3, 4 } },
        { "back two cycles plays on at once", 2 * cycleSamples + 70560, 26460.0, { 3, 4 } },
        { "back under half a sample is continuous", 66151, 66150.6, {} },
        // 1/960 of a beat is 22.97 samples here.
        { "back within 1/960 of a beat is continuous", 66151, 66151.0 - 22.9, {} },
        { "back over 1/960 of a beat is a jump", 66151, 66151.0 - 23.1, { 4 } },
        { "forward into the next cycle plays only what is ahead", 70560, cycleSamples + 30000.0, { 3, 4 } },
        { "onto an event's own sample plays it", 70560, 44100.0, { 3, 4 } },
    };

    for (const auto& c : cases)
        for (const bool emptyBlockFirst : { false, true })
            EXPECT_EQ (pitchesAfterJump (c.playedUpTo, c.jumpTo, emptyBlockFirst), c.pitchesAfterJump)
                << c.name << (emptyBlockFirst ? ", reported first in an empty block" : "");
}

TEST (PlayerTransport, RestartBeginsCycleZeroAtItsSample)
{
    PlayerHarness h;
    h.play ({ noteAt (0.0, 0.5, 1), noteAt (0.25, 0.01, 2) });
    h.freeBlocks (30000, 512);  // the first note still sounds
    h.played.clear();

    // The restart takes effect 300 samples into the next block. Pitch 1 still sounds, because its
    // 44100-sample length outlasts 30000, so it is ended and started again at that same sample.
    h.player.restartSample = 300;
    const int64_t restartAt = h.clock + 300;
    h.freeBlocks (30000, 512);

    const std::vector<Played> expected {
        { restartAt, false, 1, -1, 0, 0.0 },
        { restartAt, true, 1, -1, 0, 1.0 },
        { restartAt + 22050, true, 2, -1, 0, 1.0 },
        { restartAt + 22050 + 882, false, 2, -1, 0, 0.0 },
    };
    EXPECT_EQ (h.played, expected);
    // 30000 samples after the restart still lie within cycle 0, which is 88200 samples long.
    EXPECT_EQ (h.player.cycle, 0);
}

namespace
{

// Every note-on is ended by exactly one note-off before the next note-on of its pitch.
::testing::AssertionResult everyNoteEnds (const std::vector<Played>& played)
{
    // One flag per pitch, 512 of them; controller messages are skipped because they never start or
    // end a note.
    std::vector<bool> sounding (512, false);
    for (const auto& p : played)
    {
        if (p.controller >= 0)
            continue;
        const auto pitch = static_cast<size_t> (p.pitch);
        if (p.noteOn == sounding[pitch])
            return ::testing::AssertionFailure() << p << (p.noteOn ? " while it sounds" : " while it is silent");
        sounding[pitch] = p.noteOn;
    }
    for (size_t pitch = 0; pitch < sounding.size(); ++pitch)
        if (sounding[pitch])
            return ::testing::AssertionFailure() << "pitch " << pitch << " hangs";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST (PlayerVoices, FullOutputQueueStillEndsEveryNote)
{
    struct Case { const char* name; double noteStart; double noteLength; double burstStart; int controllers; };
    const std::vector<Case> cases {
        { "controllers fill the block just before the notes end", 0.0, 0.25, 22040.0 / 88200.0, 500 },
        { "notes and controllers start together", 0.0, 0.0, 0.0, 600 },
        { "one-sample notes after a burst", 0.5, 0.0, 0.5 - 3.0 / 88200.0, 480 },
    };

    for (const auto& c : cases)
    {
        std::vector<Event> events;
        for (int i = 0; i < c.controllers; ++i)
            events.push_back (controllerAt (c.burstStart, i % 128, 0.5));
        for (int32_t pitch = 0; pitch < 64; ++pitch)
            events.push_back (noteAt (c.noteStart, c.noteLength, pitch));

        PlayerHarness h;
        h.play (events);
        h.freeBlocks (2 * cycleSamples, 512);
        // The stopped block ends whatever still sounds, so any pitch left hanging means a note-off
        // was lost.
        h.stoppedBlock (512);

        EXPECT_TRUE (everyNoteEnds (h.played)) << c.name;
        EXPECT_FALSE (h.noteOns().empty()) << c.name;
    }
}

TEST (PlayerVoices, VeryLongNotesAreClampedInsteadOfWrapping)
{
    PlayerHarness h;
    h.settings.cycleBeats = 16.0;
    h.settings.freeRunning = true;
    h.play ({ noteAt (0.0, 1.0) });
    // At 0.01 bpm and 16 beats, a cycle spans 96000 seconds, about 4.2e9 samples, which is more
    // than a 32-bit signed count holds. The one-cycle note must therefore keep sounding through
    // these 10240 samples rather than end early.
    for (int i = 0; i < 20; ++i)
        h.block (512, { 0.01, 0.0, false, true });  // about 4.2e9 samples a cycle

    ASSERT_EQ (h.noteOns().size(), 1u);
    EXPECT_TRUE (h.noteOffs().empty());
}

TEST (PlayerTransport, HostWithoutPositionIsFollowedOnTheOwnClock)
{
    const std::vector<Event> events { noteAt (0.0, 0.1, 1), noteAt (0.5, 0.1, 2) };

    PlayerHarness reference;
    reference.play (events);
    reference.freeBlocks (2 * cycleSamples, 512);

    PlayerHarness h;
    h.play (events);
    h.settings.freeRunning = false;  // the host gives a tempo
    while (h.clock < 2 * cycleSamples)
        h.block (static_cast<int> (std::min<int64_t> (512, 2 * cycleSamples - h.clock)), { PlayerHarness::bpm, 0.0, true, false });

    EXPECT_EQ (h.played, reference.played);
}

TEST (PlayerTransport, ClockChangesMidPlayDoNotRepeatOrSkip)
{
    const auto events = busyCycle();

    PlayerHarness reference;
    reference.play (events);
    reference.freeBlocks (3 * cycleSamples, 512);

    struct Case { const char* name; int64_t switchAt; bool hostFirst; };
    const std::vector<Case> cases {
        { "host to own clock", 50 * 512, true },
        { "host to own clock at a cycle end", cycleSamples, true },
        { "own clock to host", 50 * 512, false },
    };

    for (const auto& c : cases)
    {
        PlayerHarness h;
        h.play (events);
        while (h.clock < 3 * cycleSamples)
        {
            const int n = static_cast<int> (std::min<int64_t> (512, 3 * cycleSamples - h.clock));
            // Host blocks come first when hostFirst is set, and own-clock blocks come first
            // otherwise; the source flips once h.clock reaches switchAt.
            if ((h.clock < c.switchAt) == c.hostFirst)
                h.hostBlock (n, h.clock);
            else
                h.freeBlock (n);
        }
        EXPECT_EQ (h.played, reference.played) << c.name;
    }
}

// prepareToPlay starts the clock again at 0, however far it had come, also when the host sends an
// empty block before the next one that plays.
TEST (PlayerTransport, PreparingAgainStartsTheClockAtZero)
{
    const std::vector<Event> events { noteAt (0.0, 0.1, 1), noteAt (0.5, 0.1, 2) };

    PlayerHarness reference;
    reference.play (events);
    reference.freeBlocks (2 * cycleSamples, 512);

    for (const bool emptyBlockFirst : { false, true })
    {
        PlayerHarness h;
        h.play (events);
        h.freeBlocks (5 * cycleSamples + 20000, 512);
        h.player.prepare (PlayerHarness::sampleRate);
        h.played.clear();
        const int64_t preparedAt = h.clock;
        if (emptyBlockFirst)
            h.freeBlock (0);
        h.freeBlocks (2 * cycleSamples, 512);

        std::vector<NoteOn> after;
        for (const auto& n : noteOns (h))
            after.push_back ({ n.sample - preparedAt, n.pitch });
        EXPECT_EQ (after, noteOns (reference)) << (emptyBlockFirst ? "after an empty block" : "at once");
    }
}

// A host that stops, has the cycle's length changed and plays on from where it stopped, beginning
// with an empty block, plays on in the cycles of the new length at once.
TEST (PlayerTransport, PlayingOnAfterAStopWithAnEmptyBlockFirstCountsTheCyclesAnew)
{
    const std::vector<Event> events { noteAt (0.0, 0.1, 1), noteAt (0.5, 0.1, 2) };
    for (const bool emptyBlockFirst : { false, true })
    {
        PlayerHarness h;
        h.play (events);
        h.hostBlocks (0, 3 * cycleSamples + 30000, 512);
        const int64_t stoppedAt = h.clock;
        h.stoppedBlock (512);
        // The cycle grows from four beats, as the expected values below count it, to eight while
        // the host is stopped.
        h.settings.cycleBeats = 8.0;
        h.played.clear();
        if (emptyBlockFirst)
            h.hostBlock (0, stoppedAt);
        const int64_t playedFrom = h.clock;
        h.hostBlocks (stoppedAt, 2 * cycleSamples, 512);

        // Cycles of eight beats from the song's start: the next notes at beats 16 and 20.
        std::vector<NoteOn> expected;
        for (const auto& [beat, pitch] : { std::pair { 16.0, 1 }, std::pair { 20.0, 2 } })
            expected.push_back ({ static_cast<int64_t> (beat * cycleSamples / 4.0) - stoppedAt + playedFrom, pitch });
        EXPECT_EQ (noteOns (h), expected) << (emptyBlockFirst ? "after an empty block" : "at once");
    }
}

TEST (PlayerTransport, RestartThatArrivedWhileStoppedIsForgotten)
{
    const auto run = [] (bool restartWhileStopped)
    {
        PlayerHarness h;
        h.play ({ noteAt (0.0, 0.3, 1), noteAt (0.4, 0.1, 2) });
        h.freeBlocks (20000, 500);
        h.stoppedBlock (500);
        if (restartWhileStopped)
            h.player.restartSample = 100;
        h.stoppedBlock (500);
        h.freeBlocks (cycleSamples, 500);
        return h.played;
    };

    EXPECT_EQ (run (true), run (false));
}

TEST (PlayerTransport, BypassSilencesAndResumesWithWhatIsAhead)
{
    PlayerHarness h;
    h.play ({ noteAt (0.1, 0.5, 1), noteAt (0.2, 0.01, 2), noteAt (0.3, 0.01, 3), noteAt (0.6, 0.01, 4) });
    h.freeBlocks (13230, 441);  // 0.15 of a cycle
    h.settings.bypassed = true;
    h.freeBlocks (26460, 441);  // to 0.45
    h.settings.bypassed = false;
    h.freeBlocks (cycleSamples - 13230 - 26460 + 10, 441);

    // Note 1 (0.1 to 0.6) is ended when bypass begins at 13230, and the notes at 0.2 and 0.3 fall
    // inside the bypass and never play. Note 1 is not started again on resuming, so only pitch 4
    // at 0.6 (52920) sounds.
    const std::vector<Played> expected {
        { 8820, true, 1, -1, 0, 1.0 },
        { 13230, false, 1, -1, 0, 0.0 },
        { 52920, true, 4, -1, 0, 1.0 },
        { 52920 + 882, false, 4, -1, 0, 0.0 },
    };
    EXPECT_EQ (h.played, expected);
}

TEST (PlayerTiming, CycleStartsLandOnTheirExactSampleAtAnyTempo)
{
    struct Case { double sampleRate, bpm, cycleBeats; };
    const Case cases[] { { 44100.0, 90.0, 3.0 }, { 48000.0, 120.0, 4.0 }, { 44100.0, 137.0, 3.0 } };

    for (const auto& c : cases)
    {
        for (const bool followHost : { false, true })
        {
            quillmere::CyclePlayer player;
            player.prepare (c.sampleRate);
            quillmere::PlaySettings settings;
            settings.cycleBeats = c.cycleBeats;
            settings.freeRunning = ! followHost;
            player.setSource (std::make_unique<ostinel::test::FixedSource> (std::vector<Event> { noteAt (0.0) }),
                              quillmere::CyclePlayer::atOnce);

            // For example, 44100 Hz, 137 bpm and 3 beats give 57941.6 samples a cycle, so cycle 1
            // must start at sample 57942.
            const double samplesPerCycle = c.cycleBeats * 60.0 / c.bpm * c.sampleRate;
            std::vector<int64_t> noteOns;
            for (int64_t clock = 0; clock < int64_t (6 * samplesPerCycle); clock += 512)
            {
                const double ppq = double (clock) * c.bpm / 60.0 / c.sampleRate;
                player.process (512, { c.bpm, followHost ? ppq : 0.0, followHost, true }, settings);
                // Only note-ons inside the six cycles are kept, so exactly one per cycle is
                // expected.
                for (int32_t i = 0; i < player.outputCount; ++i)
                    if (player.output[size_t (i)].noteOn && clock + player.output[size_t (i)].sampleOffset < 6 * samplesPerCycle)
                        noteOns.push_back (clock + player.output[size_t (i)].sampleOffset);
            }

            ASSERT_EQ (noteOns.size(), 6u) << c.bpm << " bpm";
            for (size_t k = 0; k < noteOns.size(); ++k)
                EXPECT_EQ (noteOns[k], int64_t (std::ceil (double (k) * samplesPerCycle - 1e-6)))
                    << c.bpm << " bpm, cycle " << k << (followHost ? ", host" : ", own clock");
        }
    }
}
