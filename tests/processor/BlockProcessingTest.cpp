/*
 * Checks the processor's block processing through ProcessorFixture: a pattern is compiled with
 * setPattern, blocks run through process and processFor, and the MIDI output comes back stamped
 * with absolute sample times from the start of play. The tests check note timing, channels,
 * velocities, controllers, glide pitch bends and the trigger modes applied to incoming MIDI. They
 * also check host tempo, position and time signature handling, and that no note is left sounding
 * after a stop, a bypass or a reset. The audition synth, the note-on ring and allocation-free
 * processing are checked too. Each case that changes settings calls restart first, so that sample
 * times begin at zero again.
 */
#include "ProcessorFixture.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

namespace ostinel::test
{
namespace
{
using BlockProcessingTest = ProcessorFixture;

// One bar of 4/4 at 120 bpm.
constexpr int64_t barSamples = 88200;

// The time is an absolute sample position; the channel is 1 to 16.
struct NoteOnCase
{
    int64_t time;
    int channel;
    int note;
    int velocity;
};

// Compares note-ons in order, allowing one sample of slack in time because positions are worked
// out from beats and may round.
void expectNoteOns (const std::vector<TimedMessage>& messages, const std::vector<NoteOnCase>& expected)
{
    const auto ons = ProcessorFixture::noteOns (messages);
    ASSERT_EQ (ons.size(), expected.size());
    for (size_t i = 0; i < ons.size(); ++i)
    {
        EXPECT_NEAR (static_cast<double> (ons[i].time), static_cast<double> (expected[i].time), 1.0) << i;
        EXPECT_EQ (ons[i].message.getChannel(), expected[i].channel) << i;
        EXPECT_EQ (ons[i].message.getNoteNumber(), expected[i].note) << i;
        EXPECT_EQ (ons[i].message.getVelocity(), expected[i].velocity) << i;
    }
}

TEST_F (BlockProcessingTest, PlaysEachNoteOnItsSampleWithItsNoteOff)
{
    // Four notes per bar, so each step is 22050 samples; stopping one block short of the bar keeps
    // the second cycle's first note out.
    processor->setPattern ("c3 e3 g3 c4");
    const auto messages = processFor (barSamples - blockSize);

    expectNoteOns (messages, { { 0, 1, 60, 100 }, { 22050, 1, 64, 100 }, { 44100, 1, 67, 100 }, { 66150, 1, 72, 100 } });

    // Gate 0.5 of a quarter of a bar.
    for (const auto& on : noteOns (messages))
    {
        const auto off = std::find_if (messages.begin(), messages.end(), [&] (const TimedMessage& m) {
            return m.message.isNoteOff() && m.message.getNoteNumber() == on.message.getNoteNumber() && m.time > on.time;
        });
        ASSERT_NE (off, messages.end());
        // With a gate of 0.5, a 22050-sample step holds each note for 11025 samples.
        EXPECT_EQ (off->time - on.time, 11025);
    }
}

TEST_F (BlockProcessingTest, ChannelAndVelocityFollowTheWordAndTheParameters)
{
    // Stacked level marks multiply far beyond the velocity range.
    const auto louder = "c3" + std::string (105, '^');
    struct Case
    {
        const char* pattern;
        float velocity;
        NoteOnCase expected;
    };
    // bd plays note 36 on channel 10 unless channel() overrides it, x plays note 60, and ^0.5
    // halves the velocity parameter. c3^100 sends 100 even with the parameter at 40.
    const Case cases[] = {
        { "bd", 100.0f, { 0, 10, 36, 100 } },
        { "channel(3, c3)", 100.0f, { 0, 3, 60, 100 } },
        { "channel(3, bd)", 100.0f, { 0, 3, 36, 100 } },
        { "x", 80.0f, { 0, 1, 60, 80 } },
        { "c3^0.5", 100.0f, { 0, 1, 60, 50 } },
        { "c3^100", 40.0f, { 0, 1, 60, 100 } },
        { louder.c_str(), 100.0f, { 0, 1, 60, 127 } },
    };

    for (const auto& c : cases)
    {
        restart();
        // Set before the pattern, and the velocity is read as each note is sent.
        ProcessorFixture::setParameterOf (*processor, "velocity", c.velocity);
        processor->setPattern (c.pattern);
        ASSERT_TRUE (processor->compileSnapshot().errorMessage.isEmpty()) << c.pattern << ": " << processor->compileSnapshot().errorMessage;
        SCOPED_TRACE (c.pattern);
        expectNoteOns (process(), { c.expected });
    }
}

TEST_F (BlockProcessingTest, ControllersGoOutOnTheirChannelWithTheirValue)
{
    const auto louderController = "cc(2, x" + std::string (105, '^') + ")";
    struct Case
    {
        const char* pattern;
        int channel, controller, value;
    };
    // The first value of each ramp becomes the controller value, and the channel follows the word:
    // channel 10 for bd, or whatever channel() says. Exactly one message means no note goes out
    // with the controller.
    const Case cases[] = {
        { "cc(1, ramp(30, 120, x*2))", 1, 1, 30 },
        { "cc(7, ramp(64, 64, bd))", 10, 7, 64 },
        { "channel(5, cc(74, ramp(127, 127, bd)))", 5, 74, 127 },
        { louderController.c_str(), 1, 2, 127 },
    };

    for (const auto& c : cases)
    {
        restart();
        processor->setPattern (c.pattern);
        ASSERT_TRUE (processor->compileSnapshot().errorMessage.isEmpty()) << c.pattern << ": " << processor->compileSnapshot().errorMessage;
        const auto out = process();
        ASSERT_EQ (out.size(), 1u) << c.pattern;
        EXPECT_TRUE (out[0].message.isController()) << c.pattern;
        EXPECT_EQ (out[0].message.getChannel(), c.channel) << c.pattern;
        EXPECT_EQ (out[0].message.getControllerNumber(), c.controller) << c.pattern;
        EXPECT_EQ (out[0].message.getControllerValue(), c.value) << c.pattern;
    }
}

TEST_F (BlockProcessingTest, VelocityOfAnEventScalesTheVelocityParameter)
{
    struct Case
    {
        double level;
        bool absolute;
        float velocity;
        int expected;
    };
    // Relative levels scale the parameter (0.5 × 100 = 50), absolute levels ignore it (0.5 gives
    // 64), and every result is clamped to 1 to 127, so 0 and negative levels give 1 and huge
    // levels give 127.
    const Case cases[] = {
        { 0.5, false, 100.0f, 50 }, { 1.5, false, 100.0f, 127 }, { 0.001, false, 100.0f, 1 },
        { 0.5, true, 10.0f, 64 },   { 0.0, true, 100.0f, 1 },    { 1.0, false, 1.0f, 1 },
        { 1.0e10, false, 100.0f, 127 }, { 3.0e7, true, 100.0f, 127 }, { -1.0e10, false, 100.0f, 1 },
    };

    for (const auto& c : cases)
    {
        setParameter ("velocity", c.velocity);
        quillmere::Event event;
        event.level = c.level;
        event.levelIsAbsolute = c.absolute;
        EXPECT_EQ (processor->velocityOf (event), c.expected) << c.level << " " << c.absolute << " " << c.velocity;
    }
}

TEST_F (BlockProcessingTest, NoteOffGoesToTheNoteAndChannelOfItsNoteOn)
{
    struct Case
    {
        const char* parameter;
        float value;
    };
    // Each parameter changes after the note-ons of the first block, while the notes are sounding.
    const Case changes[] = { { "channel", 5.0f }, { "octave", 5.0f }, { "root", 4.0f }, { "drumchannel", 2.0f } };

    for (const auto& change : changes)
    {
        restart();
        processor->setPattern ("x bd");

        auto messages = process();
        ProcessorFixture::setParameterOf (*processor, change.parameter, change.value);
        const auto rest = processFor (barSamples * 2 - 2 * blockSize);
        messages.insert (messages.end(), rest.begin(), rest.end());

        // An empty soundingAfter means every note-off matched a note-on's note and channel,
        // despite the change in between.
        EXPECT_TRUE (soundingAfter (messages).empty()) << change.parameter;
        // Two bars of x and bd give four note-ons.
        EXPECT_EQ (noteOns (messages).size(), 4u) << change.parameter;
    }
}

TEST_F (BlockProcessingTest, OutputDoesNotDependOnTheBlockSize)
{
    // Glides shorter than their step and glides cut by the next note, at 240 bpm.
    const auto render = [this] (int size) {
        // At 240 bpm a bar is 44100 samples and each of the four steps is 11025. The same run is
        // repeated with each block size.
        restart (size);
        setParameter ("sync", 1.0f);
        setParameter ("tempo", 240.0f);
        setParameter ("cycle", 0.0f);
        processor->setPattern ("c3 e3& g3 a3&");
        auto messages = processFor (11025 * 3, size);
        // Runs overshoot by different amounts depending on the block size, so everything at or
        // past sample 33075 is dropped before comparing.
        messages.erase (std::remove_if (messages.begin(), messages.end(), [] (const TimedMessage& m) { return m.time >= 11025 * 3; }),
                        messages.end());
        return messages;
    };

    // A single block of 11025 samples is the reference, and every other block size must give the
    // same times and messages.
    const auto reference = render (11025);
    for (const int size : { 64, 100, 512, 4096 })
    {
        const auto other = render (size);
        ASSERT_EQ (other.size(), reference.size()) << size;
        for (size_t i = 0; i < other.size(); ++i)
        {
            EXPECT_EQ (other[i].time, reference[i].time) << size << " #" << i;
            EXPECT_EQ (other[i].message.getDescription(), reference[i].message.getDescription()) << size << " #" << i;
        }
    }
}

TEST_F (BlockProcessingTest, GlideSendsTheBendRangeOnceAndRampsToTheCentre)
{
    setParameter ("cycle", 0.0f); // half a second at 120 bpm
    processor->setPattern ("c3 e3&");
    const auto messages = processFor (22050 * 2);

    std::vector<TimedMessage> atGlide;
    for (const auto& m : messages)
        if (m.time == 11025)
            atGlide.push_back (m);

    // At the glide's sample come four controllers that set the pitch-bend range through RPN 0 (CC
    // 101 and 100 select it, CC 6 and 38 set it to 12 semitones), then a start bend below centre,
    // since e3 glides up from c3, and then the note-on.
    ASSERT_EQ (atGlide.size(), 6u);
    const std::pair<int, int> range[] = { { 101, 0 }, { 100, 0 }, { 6, 12 }, { 38, 0 } };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (atGlide[i].message.isController());
        EXPECT_EQ (atGlide[i].message.getControllerNumber(), range[i].first);
        EXPECT_EQ (atGlide[i].message.getControllerValue(), range[i].second);
    }
    EXPECT_EQ (atGlide[4].message.getPitchWheelValue(), 5462);
    EXPECT_TRUE (atGlide[5].message.isNoteOn());

    // 70 ms in steps of 64 samples, ending exactly at the centre.
    std::vector<TimedMessage> bends;
    for (const auto& m : messages)
        if (m.message.isPitchWheel() && m.time > 11025 && m.time < 22050)
            bends.push_back (m);
    ASSERT_FALSE (bends.empty());
    EXPECT_EQ (bends.back().message.getPitchWheelValue(), 8192);
    // 49 steps of 64 samples is 3136 samples, about 71 ms; the bend rises monotonically and lands
    // exactly on 8192.
    EXPECT_EQ (bends.back().time, 11025 + 64 * 49);
    for (size_t i = 1; i < bends.size(); ++i)
        EXPECT_GE (bends[i].message.getPitchWheelValue(), bends[i - 1].message.getPitchWheelValue());

    // The next cycle: c3 without glide centres first, and the range is not sent again.
    int rangeMessages = 0, centreAtNextCycle = 0;
    for (const auto& m : messages)
    {
        // Only the first glide sends the range controllers; later glides rely on the range already
        // being set.
        rangeMessages += m.message.isController() && m.message.getControllerNumber() == 101;
        centreAtNextCycle += m.time == 22050 && m.message.isPitchWheel() && m.message.getPitchWheelValue() == 8192;
    }
    EXPECT_EQ (rangeMessages, 1);
    EXPECT_EQ (centreAtNextCycle, 1);
}

// Builds host input from message and position pairs, with positions relative to the block.
juce::MidiBuffer inputOf (std::initializer_list<std::pair<juce::MidiMessage, int>> messages)
{
    juce::MidiBuffer buffer;
    for (const auto& [message, position] : messages)
        buffer.addEvent (message, position);
    return buffer;
}

TEST_F (BlockProcessingTest, FreeModePassesIncomingNotesOnly)
{
    // A rest pattern with the trigger mode at its default lets incoming notes through. The
    // controller at sample 50 is dropped, and lastInputSample records the last passed message at
    // 300.
    processor->setPattern ("~");
    const auto out = process (blockSize,
                              inputOf ({ { juce::MidiMessage::controllerEvent (1, 7, 90), 50 },
                                         { juce::MidiMessage::noteOn (2, 70, (juce::uint8) 90), 100 },
                                         { juce::MidiMessage::noteOff (2, 70), 300 } }));

    ASSERT_EQ (out.size(), 2u);
    EXPECT_TRUE (out[0].message.isNoteOn());
    EXPECT_EQ (out[0].time, 100);
    EXPECT_EQ (out[0].message.getChannel(), 2);
    EXPECT_TRUE (out[1].message.isNoteOff());
    EXPECT_EQ (out[1].time, 300);
    EXPECT_EQ (processor->lastInputSample.load(), 300);
}

TEST_F (BlockProcessingTest, RestartOnNoteSwallowsTheNoteAndRestartsTheCycle)
{
    // Restart on note: the incoming note is not sent, and the cycle begins again at the note's
    // sample, so c3 (60) plays there.
    setParameter ("trigger", 1.0f);
    processor->setPattern ("c3 e3 g3 c4");
    processFor (30000);
    const auto start = samples;

    // 30000 samples in, the pattern is mid-cycle; start is where this block begins.
    const auto out = process (blockSize, inputOf ({ { juce::MidiMessage::noteOn (1, 90, (juce::uint8) 100), 200 } }));

    EXPECT_EQ (processor->lastInputSample.load(), start + 200);
    const auto ons = noteOns (out);
    ASSERT_EQ (ons.size(), 1u);
    EXPECT_EQ (ons[0].time, start + 200);
    EXPECT_EQ (ons[0].message.getNoteNumber(), 60);
}

TEST_F (BlockProcessingTest, PlayTheKeyMovesTheKeyUntilTheModeChanges)
{
    setParameter ("trigger", 2.0f);
    processor->setPattern ("c3 x");
    const auto out = process (blockSize, inputOf ({ { juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0 } }));

    // Playing 64 shifts the key by 4 from 60, so a pitch word of 128 + 60 now resolves to 64 and
    // the pattern's c3 sounds as 64.
    EXPECT_EQ (processor->key.load().note, 64);
    EXPECT_EQ (processor->key.load().offset, 4);
    EXPECT_EQ (processor->noteForCode (128 + 60), 64);
    ASSERT_EQ (noteOns (out).size(), 1u);
    EXPECT_EQ (noteOns (out)[0].message.getNoteNumber(), 64);

    // Leaving the mode puts the key back at 60 with no offset.
    setParameter ("trigger", 0.0f);
    process();
    EXPECT_EQ (processor->key.load().note, 60);
    EXPECT_EQ (processor->key.load().offset, 0);
}

// An input note that went out ends when its key is let go, whatever changed in between, and a key
// whose note-on was taken by a trigger mode sends no note-off.
TEST_F (BlockProcessingTest, AnInputNoteOffFollowsItsNoteOnOutAcrossModesAndBypass)
{
    struct Case
    {
        const char* name;
        float triggerAtNoteOn;
        bool bypassedAtNoteOn;
        float triggerAtNoteOff;
        bool noteOffGoesOut;
    };
    const Case cases[] = {
        { "passed, then restart on note", 0.0f, false, 1.0f, true },
        { "passed, then play the key", 0.0f, false, 2.0f, true },
        { "passed by the host's bypass, then restart on note", 1.0f, true, 1.0f, true },
        { "taken by restart on note, then passing", 1.0f, false, 0.0f, false },
        { "taken by play the key, then passing", 2.0f, false, 0.0f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart();
        processor->setPattern ("~");
        setParameter ("trigger", c.triggerAtNoteOn);
        const auto noteOn = inputOf ({ { juce::MidiMessage::noteOn (2, 70, (juce::uint8) 90), 10 } });
        // The host bypass passes the note-on through in the buffer, so it counts as a note that
        // went out.
        if (c.bypassedAtNoteOn)
        {
            juce::AudioBuffer<float> audio (2, blockSize);
            juce::MidiBuffer midi (noteOn);
            processor->processBlockBypassed (audio, midi);
            EXPECT_EQ (midi.getNumEvents(), 1);
        }
        else
            process (blockSize, noteOn);

        // The mode changes between the note-on and the note-off, so the note-off is decided by
        // where its note-on went.
        setParameter ("trigger", c.triggerAtNoteOff);
        const auto out = process (blockSize, inputOf ({ { juce::MidiMessage::noteOff (2, 70), 20 } }));
        const bool noteOffOut = std::any_of (out.begin(), out.end(), [] (const TimedMessage& m)
                                             { return m.message.isNoteOff() && m.message.getNoteNumber() == 70; });
        EXPECT_EQ (noteOffOut, c.noteOffGoesOut);
    }
}

TEST_F (BlockProcessingTest, NoteForCodeResolvesEveryKindOfPitchWord)
{
    // A plain note number maps to itself, and 0 resolves to 60. 128 + n and 256 + n resolve to n
    // here, with the key unmoved. 512 + degree gives 64 for 2 and 72 for 7, an octave above 60.
    const std::pair<int, int> cases[] = { { 60, 60 }, { 0, 60 }, { 128 + 64, 64 }, { 256 + 36, 36 }, { 512 + 2, 64 }, { 512 + 7, 72 } };
    for (const auto& [code, note] : cases)
        EXPECT_EQ (processor->noteForCode (code), note) << code;
}

TEST_F (BlockProcessingTest, BarsFollowTheHostTimeSignature)
{
    struct Case
    {
        int numerator, denominator;
        int64_t secondCycle;
    };
    // A bar is the numerator times 88200 / 4 / (denominator / 4) samples: 3/4 and 6/8 give 66150,
    // 7/8 gives 77175, and no signature falls back to 4/4.
    const Case cases[] = { { 4, 4, barSamples }, { 3, 4, 66150 }, { 6, 8, 66150 }, { 7, 8, 77175 }, { 0, 0, barSamples } };

    for (const auto& c : cases)
    {
        restart();
        processor->setPattern ("c3");
        juce::Optional<juce::AudioPlayHead::TimeSignature> signature;
        // A numerator of 0 leaves the optional empty, so the host reports no signature.
        if (c.numerator > 0)
            signature = juce::AudioPlayHead::TimeSignature { c.numerator, c.denominator };
        playHead.info.setTimeSignature (signature);

        const auto ons = noteOns (processFor (barSamples + 1024));
        ASSERT_EQ (ons.size(), 2u) << c.numerator << "/" << c.denominator;
        EXPECT_NEAR (static_cast<double> (ons[1].time), static_cast<double> (c.secondCycle), 1.0) << c.numerator << "/" << c.denominator;
    }
}

TEST_F (BlockProcessingTest, HostValuesThatAreNotFiniteCountAsNotGiven)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        double bpm, ppq;
        bool hostTempo;
    };
    const Case cases[] = {
        { "tempo not a number", nan, 0.0, false },
        { "infinite tempo", inf, 0.0, false },
        { "position not a number", 120.0, nan, true },
        { "infinite position", 120.0, -inf, true },
    };

    for (const auto& c : cases)
    {
        restart();
        processor->setPattern ("c3 e3 g3 c4");
        // Reports playing at the case's tempo, which may be NaN or infinite.
        setHost (c.bpm, true);
        std::vector<TimedMessage> messages;
        for (int block = 0; block * blockSize < barSamples - blockSize; ++block)
        {
            // A finite position is fed as the true beat at 120 bpm, two beats per second, so a
            // position of 0.0 in the case is replaced here; a non-finite one is passed through as
            // is.
            ppq = std::isfinite (c.ppq) ? samples * 2.0 / rate : c.ppq;
            const auto out = process();
            messages.insert (messages.end(), out.begin(), out.end());
        }

        SCOPED_TRACE (c.name);
        // A tempo that is not finite falls back to 120 and is not counted as a host tempo; a
        // non-finite position must still leave every note at its normal sample and every recorded
        // phase within [0, 1).
        EXPECT_EQ (processor->lastBpm.load(), 120.0);
        EXPECT_EQ (processor->hostTempo.load(), c.hostTempo);
        expectNoteOns (messages, { { 0, 1, 60, 100 }, { 22050, 1, 64, 100 }, { 44100, 1, 67, 100 }, { 66150, 1, 72, 100 } });
        const auto recent = processor->noteOnRing.recent();
        EXPECT_EQ (recent.count, 4u);
        for (uint32_t i = 0; i < recent.count; ++i)
        {
            EXPECT_GE (recent.records[i].phase, 0.0);
            EXPECT_LT (recent.records[i].phase, 1.0);
        }
    }
}

TEST_F (BlockProcessingTest, NothingIsLeftSoundingAfterAStopABypassOrAReset)
{
    struct Case
    {
        const char* name;
        std::function<std::vector<TimedMessage> (BlockProcessingTest&)> interrupt;
    };
    // Each interrupt runs one block and returns what it sent. The notes must be sounding
    // beforehand, which a gate of 1 and the first block ensure, including a chord, a drum on
    // channel 4 and a glide.
    const Case cases[] = {
        { "transport stop", [] (BlockProcessingTest& t) { t.setHost (120.0, false); return t.process(); } },
        { "bypass parameter", [] (BlockProcessingTest& t) { t.setParameter ("bypass", 1.0f); return t.process(); } },
        { "host bypass", [] (BlockProcessingTest& t) {
              juce::AudioBuffer<float> audio (2, blockSize);
              juce::MidiBuffer midi;
              t.processor->processBlockBypassed (audio, midi);
              std::vector<TimedMessage> out;
              // Messages from the bypassed block are stamped at the current sample count.
              for (const auto metadata : midi)
                  out.push_back ({ t.samples, metadata.getMessage() });
              return out;
          } },
        { "prepare again", [] (BlockProcessingTest& t) { t.processor->prepareToPlay (rate, blockSize); return t.process(); } },
        { "release", [] (BlockProcessingTest& t) { t.processor->releaseResources(); t.processor->prepareToPlay (rate, blockSize); return t.process(); } },
    };

    for (const auto& c : cases)
    {
        restart();
        setParameter ("gate", 1.0f);
        processor->setPattern ("[c3'maj7, channel(4, bd), e3&]");
        auto messages = process();
        ASSERT_FALSE (soundingAfter (messages).empty()) << c.name;

        const auto after = c.interrupt (*this);
        messages.insert (messages.end(), after.begin(), after.end());
        EXPECT_TRUE (soundingAfter (messages).empty()) << c.name;
    }
}

// A block the host bypasses right after play starts, before the blocks have shown a pace: the block
// after it is a jump, whose notes play where they lie, not one that owes what the bypass skipped.
TEST_F (BlockProcessingTest, WhatABlockTheHostBypassedHeldIsNotPlayedAfterIt)
{
    // Blocks of 8192 with bypasses shorter than, between and equal to one block.
    constexpr int size = 8192;
    for (const int bypassed : { 2048, 6000, 8192 })
    {
        restart (size);
        processor->setPattern ("c3 d3 e3 f3 g3 a3 b3 c4");
        auto messages = process (size);
        juce::AudioBuffer<float> audio (2, bypassed);
        juce::MidiBuffer midi;
        processor->processBlockBypassed (audio, midi);
        // The fixture's clock advances by the bypassed length, as the host's would, at 120 bpm.
        samples += bypassed;
        ppq += bypassed * 120.0 / 60.0 / rate;
        const auto after = process (size);
        messages.insert (messages.end(), after.begin(), after.end());

        // Eighths of a bar at 120 bpm, every 11025 samples: what lies from the block after the bypass.
        std::vector<NoteOnCase> expected { { 0, 1, 60, 100 } };
        // Only note steps at or after the first sample following the bypass, and before the end of
        // the next block, are expected. For example, 2048 bypassed gives from = 10240, so the d3
        // at 11025 plays there.
        const int64_t from = size + bypassed;
        for (int64_t at = 11025; at < from + size; at += 11025)
            if (at >= from)
                expected.push_back ({ at, 1, at == 11025 ? 62 : at == 22050 ? 64 : 65, 100 });
        SCOPED_TRACE (std::to_string (bypassed) + " samples bypassed");
        expectNoteOns (messages, expected);
    }
}

TEST_F (BlockProcessingTest, AuditionSoundsOnlyWhileSwitchedOn)
{
    processor->setPattern ("c3*4");
    setParameter ("audition", 1.0f);
    process();
    // With audition on, the synth sounds the pattern and both output channels carry the same
    // signal.
    EXPECT_GT (lastAudio.getMagnitude (0, blockSize), 0.0f);
    EXPECT_EQ (lastAudio.getMagnitude (0, 0, blockSize), lastAudio.getMagnitude (1, 0, blockSize));

    setParameter ("audition", 0.0f);
    process();
    // Switching off silences the output and leaves every voice idle, not merely muted.
    EXPECT_EQ (lastAudio.getMagnitude (0, blockSize), 0.0f);
    for (const auto& voice : processor->auditionSynth.voices)
        EXPECT_EQ (voice.stage, AuditionSynth::stageIdle);

    setParameter ("audition", 1.0f);
    juce::AudioBuffer<float> noChannels (0, blockSize);
    juce::MidiBuffer midi;
    const auto before = processor->sampleCounter.load();
    // A buffer with no channels still advances the sample counter by its length.
    processor->processBlock (noChannels, midi);
    EXPECT_EQ (processor->sampleCounter.load(), before + blockSize);
}

TEST_F (BlockProcessingTest, NoteOnRingRecordsWhatWasSent)
{
    processor->setPattern ("c3 e3^0.5");
    processFor (barSamples - blockSize);

    const auto recent = processor->noteOnRing.recent();
    EXPECT_EQ (recent.total, 2u);
    ASSERT_EQ (recent.count, 2u);
    const auto& second = recent.records[1];
    // e3^0.5 is recorded with its pitch word 128 + 64, its note, velocity 50 from the default 100,
    // sample 44100, and phase 0.5 because it falls half a bar into the cycle.
    EXPECT_EQ (second.pitchWord, 128 + 64);
    EXPECT_EQ (second.note, 64);
    EXPECT_EQ (second.velocity, 50);
    EXPECT_EQ (second.sampleTime, 44100);
    EXPECT_NEAR (second.phase, 0.5, 1e-4);

    // Past 64 note-ons the ring holds the newest 64, oldest first.
    processor->setPattern ("c3*8");
    // Eight note-ons per bar over nine bars is more than the ring's 64, so it wraps; total still
    // counts every note-on.
    const auto sent = noteOns (processFor (barSamples * 9));
    const auto wrapped = processor->noteOnRing.recent();
    EXPECT_EQ (wrapped.total, 2u + sent.size());
    ASSERT_EQ (wrapped.count, 64u);
    ASSERT_GT (sent.size(), 64u);
    for (uint32_t i = 0; i < wrapped.count; ++i)
        EXPECT_EQ (wrapped.records[i].sampleTime, sent[sent.size() - 64 + i].time) << i;
}

TEST_F (BlockProcessingTest, BusyBlocksAllocateNothing)
{
    setParameter ("swing", 0.6f);
    setParameter ("drift", 0.3f);
    setParameter ("humanise", 0.4f);
    setParameter ("audition", 1.0f);
    processor->setPattern ("[c3'maj7 e3& g3 b3, bd*8, hh*16, 0 2 4 6]");
    ASSERT_TRUE (processor->compileSnapshot().errorMessage.isEmpty()) << processor->compileSnapshot().errorMessage;
    // A warm-up bar lets first-use work happen before allocations are counted.
    processFor (barSamples);

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    // Reserving space up front lets the MIDI buffer take a busy block's events without growing.
    midi.ensureSize (64 * 1024);
    size_t allocations = 0;
    for (int block = 0; block < 400; ++block)
    {
        midi.clear();
        allocations += processCountingAllocations (audio, midi);
    }
    EXPECT_EQ (allocations, 0u);
}

// Some hosts report each block's position rounded to a tick of 1/1920 of a beat, so blocks start a
// few samples before or after where the last one ended.
TEST_F (BlockProcessingTest, TickRoundedHostPositionsPlayEachNoteOnceWithoutAllocating)
{
    struct Case
    {
        double bpm;
        int size;
    };
    // Tempos and block sizes chosen so that rounding lands blocks both early and late.
    const Case cases[] = { { 60.0, 64 },   { 75.0, 512 },  { 90.0, 256 },  { 97.0, 64 }, { 100.0, 128 },
                           { 120.0, 1024 }, { 133.0, 512 }, { 150.0, 256 }, { 200.0, 64 } };
    constexpr double tick = 1.0 / 1920.0;

    for (const auto& c : cases)
    {
        // For example, 120 bpm gives 2 / 44100 beats per sample.
        const double beatsPerSample = c.bpm / 60.0 / rate;
        // Four bars of the default pattern but their last eighth, where no note starts or ends.
        const auto total = static_cast<int64_t> (15.5 / beatsPerSample);
        size_t allocations = 0;

        const auto run = [&] (bool rounded)
        {
            restart (c.size);
            setHost (c.bpm, true);
            juce::AudioBuffer<float> audio (2, c.size);
            juce::MidiBuffer midi;
            midi.ensureSize (64 * 1024);
            std::vector<TimedMessage> messages;
            for (int64_t at = 0; at < total; at += c.size)
            {
                const double exact = static_cast<double> (at) * beatsPerSample;
                ppq = rounded ? std::round (exact / tick) * tick : exact;
                // The last block is trimmed to what is left, and setSize is told to avoid
                // reallocating so the count stays at zero.
                audio.setSize (2, static_cast<int> (std::min<int64_t> (c.size, total - at)), false, false, true);
                midi.clear();
                // The allocation count adds up across both the exact and the rounded runs.
                allocations += processCountingAllocations (audio, midi);
                for (const auto metadata : midi)
                    messages.push_back ({ at + metadata.samplePosition, metadata.getMessage() });
            }
            return messages;
        };

        const auto exact = run (false);
        const auto rounded = run (true);
        const std::string name = std::to_string (c.bpm) + " bpm, blocks of " + std::to_string (c.size);
        // The default pattern plays six note-ons per bar, so four bars give 24.
        ASSERT_EQ (noteOns (exact).size(), 24u) << name;
        EXPECT_EQ (allocations, 0u) << name;

        // Note-ons and note-offs apart, each moved by at most a tick.
        const double slack = tick / beatsPerSample + 1.0;
        // Note-ons and note-offs are compared separately, so a note-off moved past a nearby
        // note-on does not misalign the lists.
        for (const bool on : { true, false })
        {
            const auto ofKind = [on] (const TimedMessage& m) { return on ? m.message.isNoteOn() : m.message.isNoteOff(); };
            std::vector<TimedMessage> r, e;
            std::copy_if (rounded.begin(), rounded.end(), std::back_inserter (r), ofKind);
            std::copy_if (exact.begin(), exact.end(), std::back_inserter (e), ofKind);
            EXPECT_EQ (r.size(), e.size()) << name << (on ? ": note-ons" : ": note-offs");
            for (size_t i = 0; i < std::min (r.size(), e.size()); ++i)
            {
                EXPECT_EQ (r[i].message.getDescription(), e[i].message.getDescription()) << name << " #" << i;
                EXPECT_NEAR (static_cast<double> (r[i].time), static_cast<double> (e[i].time), slack) << name << " #" << i;
            }
        }
    }
}
} // namespace
} // namespace ostinel::test
