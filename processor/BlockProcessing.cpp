#include "processor/MidiOutputRules.h"
#include "processor/OstinelProcessor.h"
#include "vocabulary/PitchWord.h"

#include <algorithm>
#include <cmath>

// Everything here runs on the audio thread (prepareToPlay and releaseResources before and
// after it): fixed tables, raw MIDI bytes, no allocation beyond the buffers' reserved space.

namespace
{
constexpr int centreBend = 8192;
constexpr int glideStepSamples = 64;
// The merge buffer's reserved bytes, of which the host's messages leave some to the on-screen keyboard.
constexpr int keyboardInputBytes = 32768;
constexpr int keyboardRoomBytes = 1024;
constexpr double millisecondsPerSecond = 1000.0;

using namespace ostinel::pitchword;

// Whether a message of that size, added to a buffer of the reserved size, leaves the on-screen
// keyboard its room; a buffer event holds its time and size besides the message.
bool leavesKeyboardRoom (const juce::MidiBuffer& buffer, int messageBytes)
{
    const int eventBytes = static_cast<int> (sizeof (int32_t) + sizeof (uint16_t)) + messageBytes;
    return buffer.data.size() + eventBytes + keyboardRoomBytes <= keyboardInputBytes;
}

bool isDrumWord (int pitchWord)
{
    return pitchWord >= drumBase && pitchWord < degreeFirst;
}

bool isNoteName (int pitchWord)
{
    return pitchWord >= noteBase && pitchWord < drumBase;
}

void addMessage (juce::MidiBuffer& midi, int offset, int status, int channel, int data1, int data2)
{
    const juce::uint8 bytes[] = { static_cast<juce::uint8> (status | (channel - 1)),
                                  static_cast<juce::uint8> (data1 & 0x7F),
                                  static_cast<juce::uint8> (data2 & 0x7F) };
    midi.addEvent (bytes, 3, offset);
}

void addNoteOn (juce::MidiBuffer& midi, int offset, int channel, int note, int velocity)
{
    addMessage (midi, offset, 0x90, channel, note, velocity);
}

void addNoteOff (juce::MidiBuffer& midi, int offset, int channel, int note)
{
    addMessage (midi, offset, 0x80, channel, note, 0);
}

void addController (juce::MidiBuffer& midi, int offset, int channel, int controller, int value)
{
    addMessage (midi, offset, 0xB0, channel, controller, value);
}

void addPitchBend (juce::MidiBuffer& midi, int offset, int channel, int value)
{
    addMessage (midi, offset, 0xE0, channel, value, value >> 7);
}

int bendValue (double semitones)
{
    return juce::jlimit (0, 16383, juce::roundToInt (semitones / 12.0 * 8191.0) + centreBend);
}

// Levels are limited before rounding: many stacked level marks reach values beyond int's range.
int velocityFor (double level, bool levelIsAbsolute, int velocity)
{
    const double scaled = level * (levelIsAbsolute ? 127.0 : velocity);
    return scaled > 1.0 ? juce::roundToInt (std::min (scaled, 127.0)) : 1;
}
} // namespace

void OstinelProcessor::prepareToPlay (double newSampleRate, int)
{
    sampleRate.store (newSampleRate, std::memory_order_relaxed);
    player.prepare (newSampleRate);
    auditionSynth.prepare (newSampleRate);
    auditionSynth.bendRange = 12;
    passThrough.ensureSize (keyboardInputBytes);
    keyboardInput.ensureSize (keyboardInputBytes);
    if (outgoing != nullptr)
        ownRoom.ensureSize (keyboardInputBytes);
    // The player forgets its voices here; their notes are ended by the next block.
    silencePending = true;
}

void OstinelProcessor::releaseResources()
{
    silencePending = true;
}

void OstinelProcessor::silenceIfPending (juce::MidiBuffer& midi)
{
    if (! silencePending)
        return;

    endSoundingNotes (0, midi);
    centreBends (0, midi);
    resetOutputTables();
    silencePending = false;
}

void OstinelProcessor::resetOutputTables() noexcept
{
    std::fill (std::begin (sentNote), std::end (sentNote), -1);
    std::fill (std::begin (sentChannel), std::end (sentChannel), 0);
    soundingNotes = 0;
    for (int ch = 0; ch <= 16; ++ch)
    {
        glides[ch] = {};
        lastNote[ch] = 0;
        bendOffCentre[ch] = false;
        bendRangeSent[ch] = false;
    }
}

void OstinelProcessor::endSoundingNotes (int offset, juce::MidiBuffer& midi)
{
    for (int code = 0; code < numPitchCodes && soundingNotes > 0; ++code)
    {
        if (sentNote[code] < 0)
            continue;

        addNoteOff (midi, offset, sentChannel[code], sentNote[code]);
        sentNote[code] = -1;
        sentChannel[code] = 0;
        --soundingNotes;
    }
}

void OstinelProcessor::centreBends (int offset, juce::MidiBuffer& midi)
{
    for (int ch = 1; ch <= 16; ++ch)
    {
        if (! glides[ch].active && ! bendOffCentre[ch])
            continue;

        glides[ch].active = false;
        bendOffCentre[ch] = false;
        addPitchBend (midi, offset, ch, centreBend);
    }
}

// The input as it is, but for note-offs of notes that never went out; an input too long for the
// reserved buffer goes out as it is.
void OstinelProcessor::passInputNotes (juce::MidiBuffer& midi)
{
    if (midi.data.size() > keyboardInputBytes)
        return;

    passThrough.clear();
    for (const auto metadata : midi)
        if (! PassedNotes::isNote (metadata.data, metadata.numBytes) || passedNotes.admit (metadata.data, true))
            passThrough.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);

    // The host's buffer held more than this, so refilling it allocates nothing.
    midi.clear();
    midi.addEvents (passThrough, 0, -1, 0);
}

void OstinelProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    runBlock (&OstinelProcessor::passBlock, buffer, midi);
}

void OstinelProcessor::passBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The host's bypass lets the input through but leaves no note of ours hanging.
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    player.skippedByHost();
    passInputNotes (midi);
    silenceIfPending (midi);
    endSoundingNotes (0, midi);
    centreBends (0, midi);

    if (auditionWasOn)
    {
        auditionSynth.reset();
        auditionWasOn = false;
    }
}

// In the standalone program a block works in room of its own, made in advance: the framework's
// player gives a buffer that grows on this thread, and would hand what the block leaves in it to
// a MIDI output on this thread too. The player's buffer goes back empty.
void OstinelProcessor::runBlock (void (OstinelProcessor::*block) (juce::AudioBuffer<float>&, juce::MidiBuffer&),
                                 juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (outgoing == nullptr)
        return (this->*block) (buffer, midi);

    auto& room = takeIntoOwnRoom (midi);
    (this->*block) (buffer, room);
    sendOutgoing (room);
}

juce::MidiBuffer& OstinelProcessor::takeIntoOwnRoom (juce::MidiBuffer& midi) noexcept
{
    ownRoom.clear();
    for (const auto metadata : midi)
        if (leavesKeyboardRoom (ownRoom, metadata.numBytes))
            ownRoom.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
    midi.clear();
    return ownRoom;
}

// The block's MIDI goes to the program's sending thread, each message with the time it is due.
void OstinelProcessor::sendOutgoing (juce::MidiBuffer& room) noexcept
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    const auto millisecondsPerSample = millisecondsPerSecond / sampleRate.load (std::memory_order_relaxed);
    for (const auto metadata : room)
        outgoing->push (metadata.data, metadata.numBytes, now + metadata.samplePosition * millisecondsPerSample);
    room.clear();
}

quillmere::PlayPosition OstinelProcessor::readPosition (TimeSignature& signature)
{
    quillmere::PlayPosition position;
    bool tempoFromHost = false;

    if (ParameterValues::integer (values.sync) == 0)
        if (auto* playHead = getPlayHead())
            if (const auto info = playHead->getPosition())
            {
                // A host value that is not finite counts as one the host did not give.
                const auto ppq = info->getPpqPosition();
                position.hasPosition = ppq.hasValue() && std::isfinite (*ppq);
                position.ppq = position.hasPosition ? *ppq : 0.0;
                position.hostPlaying = info->getIsPlaying();

                if (const auto loop = info->getLoopPoints(); loop.hasValue() && info->getIsLooping())
                {
                    position.looping = std::isfinite (loop->ppqStart) && std::isfinite (loop->ppqEnd) && loop->ppqEnd > loop->ppqStart;
                    position.loopStartPpq = position.looping ? loop->ppqStart : 0.0;
                    position.loopEndPpq = position.looping ? loop->ppqEnd : 0.0;
                }

                const auto bpm = info->getBpm();
                if (bpm.hasValue() && std::isfinite (*bpm))
                {
                    // The player's clock needs a positive tempo.
                    position.bpm = juce::jmax (*bpm, 1.0);
                    tempoFromHost = true;
                }

                if (const auto hostSignature = info->getTimeSignature())
                    if (hostSignature->numerator > 0 && hostSignature->denominator > 0)
                        signature = { hostSignature->numerator, hostSignature->denominator };

                // Whether it is a bar's start at all, the player judges.
                const auto barStart = info->getPpqPositionOfLastBarStart();
                position.hasBarStart = barStart.hasValue() && std::isfinite (*barStart);
                position.barStartPpq = position.hasBarStart ? *barStart : 0.0;
            }

    position.barBeats = signature.quarterNotesPerBar();

    if (! tempoFromHost)
    {
        position.bpm = ParameterValues::plain (values.tempo);
        position.hostPlaying = false;
    }

    lastBpm.store (position.bpm, std::memory_order_relaxed);
    hostTempo.store (tempoFromHost, std::memory_order_relaxed);
    return position;
}

// The host's short messages, with the keys played on screen at the block's start; the trigger
// modes need only the short ones. The host's notes light the on-screen keys.
void OstinelProcessor::mergeKeyboard (const juce::MidiBuffer& midi)
{
    keyboardInput.clear();
    for (const auto metadata : midi)
        if (metadata.numBytes <= 3 && leavesKeyboardRoom (keyboardInput, metadata.numBytes))
            keyboardInput.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);

    keyboard.hear (keyboardInput);
    keyboard.addPlayedNotes (keyboardInput, keyboardInputBytes);
}

void OstinelProcessor::readInputNotes (const juce::MidiBuffer& midi, int trigger)
{
    passThrough.clear();
    bool restarted = false;

    for (const auto metadata : midi)
    {
        if (metadata.numBytes < 1)
            continue;

        const auto* data = metadata.data;
        const bool isNote = data[0] >= 0x80 && data[0] <= 0x9F;
        if (isNote)
            lastInputSample.store (sampleCounter.load (std::memory_order_relaxed) + metadata.samplePosition,
                                   std::memory_order_relaxed);

        // The trigger modes take the note-ons; a note that went out before a mode change still ends.
        if (PassedNotes::isNote (data, metadata.numBytes) && passedNotes.admit (data, trigger == 0))
            passThrough.addEvent (data, metadata.numBytes, metadata.samplePosition);

        if (trigger == 0)
            continue;

        const bool isNoteOn = (data[0] & 0xF0) == 0x90 && metadata.numBytes >= 3 && data[2] > 0;
        if (! isNoteOn)
            continue;

        if (! restarted)
        {
            player.restartSample = metadata.samplePosition;
            restarted = true;
        }

        if (trigger == 2)
            playedKey = data[1];
    }

    if (trigger != 2)
        playedKey = -1;
}

void OstinelProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    runBlock (&OstinelProcessor::playBlock, buffer, midi);
}

void OstinelProcessor::playBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    const int n = buffer.getNumSamples();

    TimeSignature signature;
    const auto position = readPosition (signature);
    // The clip export measures its bars by it.
    timeSignature.store (signature);

    mergeKeyboard (midi);
    readInputNotes (keyboardInput, ParameterValues::integer (values.trigger));

    const int base = juce::jlimit (0, 127, ParameterValues::integer (values.root) + 12 * (ParameterValues::integer (values.octave) + 2));
    const int keyOffset = playedKey >= 0 ? playedKey - base : 0;
    const Key blockKey { juce::jlimit (0, 127, base + keyOffset), keyOffset };
    key.store (blockKey);

    quillmere::PlaySettings settings;
    settings.cycleBeats = cycleBeatsFor (ParameterValues::integer (values.cycle), signature.quarterNotesPerBar());
    settings.cycleBars = cycleBarsFor (ParameterValues::integer (values.cycle));
    settings.gate = ParameterValues::plain (values.gate);
    settings.swing = ParameterValues::plain (values.swing);
    settings.groove = currentGroove();
    settings.drift = ParameterValues::plain (values.drift);
    settings.humanise = ParameterValues::plain (values.humanise);
    settings.driftVaries = ParameterValues::flag (values.driftvary);
    settings.freeRunning = ! hostTempo.load (std::memory_order_relaxed);
    settings.bypassed = ParameterValues::flag (values.bypass);

    player.process (n, position, settings);

    midi.clear();
    silenceIfPending (midi);

    const BlockOutput block { juce::jlimit (1, 16, ParameterValues::integer (values.channel)),
                              juce::jlimit (1, 16, ParameterValues::integer (values.drumchannel)),
                              juce::jlimit (1, 127, ParameterValues::integer (values.velocity)),
                              settings.cycleBeats * 60.0 / juce::jmax (position.bpm, 1.0) * sampleRate.load (std::memory_order_relaxed),
                              n,
                              blockKey };

    for (int i = 0; i < player.outputCount; ++i)
    {
        const auto& message = player.output[i];
        if (message.controller >= 0)
            writeController (message, block, midi);
        else
            writeNote (message, block, midi);
    }

    for (int ch = 1; ch <= 16; ++ch)
    {
        if (! glides[ch].active)
            continue;

        advanceGlide (ch, n, midi);
        if (glides[ch].active)
            glides[ch].position -= n;
    }

    // A note whose note-off the player could not queue must not outlive a stop or a bypass.
    const bool stopped = ! position.hostPlaying && ! settings.freeRunning;
    if (stopped || settings.bypassed)
        endSoundingNotes (0, midi);

    midi.addEvents (passThrough, 0, -1, 0);

    if (ParameterValues::flag (values.audition) && buffer.getNumChannels() > 0)
    {
        const float volume = ParameterValues::plain (values.volume);
        auditionSynth.setTone (juce::jlimit (0, 3, ParameterValues::integer (values.tone)));
        auditionSynth.level = volume <= -59.0f ? 0.0f : juce::Decibels::decibelsToGain (volume);
        auditionSynth.drumChannel = block.drumChannel;
        auditionSynth.render (buffer, midi);
        auditionWasOn = true;
    }
    else if (auditionWasOn)
    {
        auditionSynth.reset();
        auditionWasOn = false;
    }

    sampleCounter.fetch_add (n, std::memory_order_relaxed);
}

void OstinelProcessor::writeController (const quillmere::PlayedMessage& message, const BlockOutput& block, juce::MidiBuffer& midi)
{
    const int ch = outputChannel (message.channel, message.pitch, block.channel, block.drumChannel);
    addController (midi, message.sampleOffset, ch, message.controller, controllerValueFor (message.level));
}

void OstinelProcessor::writeNote (const quillmere::PlayedMessage& message, const BlockOutput& block, juce::MidiBuffer& midi)
{
    const int offset = message.sampleOffset;
    const int code = juce::jlimit (0, numPitchCodes - 1, message.pitch);

    if (! message.noteOn)
    {
        // The note-off goes where its note-on went, whatever changed since.
        if (sentNote[code] >= 0)
        {
            addNoteOff (midi, offset, sentChannel[code], sentNote[code]);
            sentNote[code] = -1;
            sentChannel[code] = 0;
            --soundingNotes;
        }
        return;
    }

    const int ch = outputChannel (message.channel, message.pitch, block.channel, block.drumChannel);
    const int previous = lastNote[ch] > 0 ? lastNote[ch] : -1;

    if (sentNote[code] >= 0)
    {
        addNoteOff (midi, offset, sentChannel[code], sentNote[code]);
        --soundingNotes;
    }

    const int note = isDrumWord (message.pitch) ? message.pitch - drumBase
                   : isNoteName (message.pitch) ? juce::jlimit (0, 127, message.pitch - noteBase + block.key.offset)
                                                : block.key.note;
    const int velocity = velocityFor (message.level, message.levelIsAbsolute, block.velocity);

    sentNote[code] = note;
    sentChannel[code] = ch;
    ++soundingNotes;
    if (isNoteName (message.pitch))
        lastNote[ch] = note;

    if (message.glide && previous >= 0 && isNoteName (message.pitch))
    {
        // A ramp still running on this channel keeps its steps up to here.
        advanceGlide (ch, offset, midi);
        const double semitones = juce::jlimit (-12.0, 12.0, static_cast<double> (previous - note));
        glides[ch] = { semitones, juce::jmax (0.07 * sampleRate.load (std::memory_order_relaxed), 1.0), 0.0, offset, true };
        if (! bendRangeSent[ch])
            sendBendRange (ch, offset, midi);
        addPitchBend (midi, offset, ch, bendValue (semitones));
        glides[ch].elapsedSamples = glideStepSamples;
        glides[ch].position = offset + glideStepSamples;
    }
    else if (glides[ch].active || bendOffCentre[ch])
    {
        advanceGlide (ch, offset, midi);
        glides[ch].active = false;
        addPitchBend (midi, offset, ch, centreBend);
        bendOffCentre[ch] = false;
    }

    if (message.glide && previous >= 0)
        bendOffCentre[ch] = true;

    addNoteOn (midi, offset, ch, note, velocity);

    const double x = player.phase.load (std::memory_order_relaxed) - (block.numSamples - offset) / block.samplesPerCycle;
    noteOnRing.add ({ message.pitch, note, velocity, sampleCounter.load (std::memory_order_relaxed) + offset, x - std::floor (x) });
}

void OstinelProcessor::advanceGlide (int channel, int endSample, juce::MidiBuffer& midi)
{
    auto& glide = glides[channel];
    while (glide.active && glide.position < endSample)
    {
        const double done = juce::jlimit (0.0, 1.0, glide.elapsedSamples / glide.lengthSamples);
        addPitchBend (midi, glide.position, channel, bendValue ((1.0 - done) * glide.semitones));
        if (done >= 1.0)
        {
            glide.active = false;
            break;
        }
        glide.position += glideStepSamples;
        glide.elapsedSamples += glideStepSamples;
    }
}

void OstinelProcessor::sendBendRange (int channel, int offset, juce::MidiBuffer& midi)
{
    addController (midi, offset, channel, 101, 0);
    addController (midi, offset, channel, 100, 0);
    addController (midi, offset, channel, 6, 12);
    addController (midi, offset, channel, 38, 0);
    bendRangeSent[channel] = true;
}

int OstinelProcessor::velocityOf (const quillmere::Event& event) const
{
    return velocityFor (event.level, event.levelIsAbsolute, ParameterValues::integer (values.velocity));
}
