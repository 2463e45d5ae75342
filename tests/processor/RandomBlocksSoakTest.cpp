#include "DoubleNoteWatch.h"
#include "HostTransport.h"
#include "PatternsInPlay.h"
#include "PlayerClockModel.h"
#include "ProcessorFixture.h"
#include "SilenceWatch.h"
#include "SoakPatterns.h"

#include "processor/Slots.h"
#include "support/AllocationCounter.h"
#include "support/SongMeters.h"
#include "support/TempoRamp.h"

#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <random>

// Random blocks through the processor as a host would send them, with everything a session does in
// between: transport, tempo, signatures that change on bar lines with bar starts reported truly, as
// the bar's number times four or not at all, loops and relocations, positions exact or rounded to ticks,
// Cycle and Tempo Source, automation, edits, slots, chains, mutation, evolve and state saves and
// loads. Besides what ends sounding, it listens: wherever it can tell what the player plays, the
// player must not fall silent where the rendered cycles hold notes, and no note may start twice a few
// samples apart. CI runs a short soak; OSTINEL_SOAK_BLOCKS=100000 the long one, and
// OSTINEL_SOAK_SEED=N another session than the usual one.
namespace ostinel::test
{
namespace
{
constexpr int ciBlocks = 20000;
constexpr int largestBlock = 4096;
constexpr size_t changesTold = 6;

// Besides the soaks' patterns: controllers, slow and polymetric steps, lengths and a half-typed edit.
const char* const morePatterns[] = {
    "cc(74, ramp(1, 127, x*8)) [c3 ~]/3",
    "{c3 e3 g3}%5 bd(3,8)",
    "c3:4 ~ ~ e3",
    "[c3 e3",
};

const char* const chains[] = { "", "1 2", "2 1 3", "1 1 8", "4" };

int soakBlocks()
{
    const char* wanted = std::getenv ("OSTINEL_SOAK_BLOCKS");
    return wanted != nullptr ? std::max (1, std::atoi (wanted)) : ciBlocks;
}

uint32_t soakSeed()
{
    const char* wanted = std::getenv ("OSTINEL_SOAK_SEED");
    return wanted != nullptr ? static_cast<uint32_t> (std::strtoul (wanted, nullptr, 10)) : 20261214u;
}

juce::String firstOf (const std::vector<juce::String>& found)
{
    juce::StringArray first;
    for (size_t i = 0; i < std::min<size_t> (found.size(), 3); ++i)
        first.add (found[i]);
    return juce::String (found.size()) + ", the first:\n" + first.joinIntoString ("\n");
}


// One session: whatever the compiler and the run, a seed plays the same blocks with the same
// changes, and the processor draws the same mutations and evolutions.
class SoakSession : public ProcessorDriver
{
public:
    explicit SoakSession (uint32_t seed) : random (seed)
    {
        restart (largestBlock);
        processor->random.setSeed (static_cast<juce::int64> (seed));
        audio.setSize (2, largestBlock);
        // A host's buffer is reserved before it plays; only then can a block be said to allocate.
        midi.ensureSize (64 * 1024);
    }

    bool chance (double p) { return std::uniform_real_distribution<double> (0.0, 1.0) (random) < p; }
    int pick (int count) { return std::uniform_int_distribution<int> (0, count - 1) (random); }
    double between (double low, double high) { return std::uniform_real_distribution<double> (low, high) (random); }

    // What the host does between blocks: transport, tempo, signature, loops, relocations, and
    // positions exact or rounded.
    void moveHost()
    {
        auto& info = playHead.info;
        const bool playing = info.getIsPlaying();
        if (chance (playing ? 0.01 : 0.1))
        {
            setHost (between (30.0, 260.0), ! playing);
            ramp.reset();
            tell (playing ? "stops" : "plays");
        }
        if (chance (0.01))
        {
            info.setBpm (between (20.0, 300.0));
            ramp.reset();
            tell ("tempo " + juce::String (*info.getBpm(), 2));
        }
        if (chance (0.003))
            startRamp();
        if (chance (0.01))
            relocate();
        if (chance (0.005))
        {
            const int numerator = 1 + pick (15);
            const int denominator = 1 << pick (4);
            song.changeAfter (ppq, numerator, denominator);
            tell ("signature " + juce::String (numerator) + "/" + juce::String (denominator) + " from "
                  + juce::String (song.meters.back().at, 3));
        }
        if (chance (0.002))
        {
            barReport = static_cast<BarReport> (pick (3));
            tell (nameOf (barReport));
        }
        if (chance (0.01))
            changeLoop();
        // Mostly rounded, as some hosts always do.
        if (chance (transport.roundsToTicks ? 0.0015 : 0.004))
        {
            transport.roundsToTicks = ! transport.roundsToTicks;
            tell (transport.roundsToTicks ? "positions rounded to ticks" : "exact positions");
        }
    }

    // What the musician changes while it plays: the cycle length, the tempo source, bypass, drift
    // on or off, and any parameter through the host's automation.
    void changeSettings()
    {
        if (chance (0.004))
            setTold ("cycle", static_cast<float> (pick (5)));
        // The own clock and bypass leave the host's transport unheard: they are left again soon.
        if (chance (ParameterValues::integer (processor->values.sync) == 0 ? 0.002 : 0.01))
            setTold ("sync", 1.0f - static_cast<float> (ParameterValues::integer (processor->values.sync)));
        if (chance (ParameterValues::flag (processor->values.bypass) ? 0.01 : 0.001))
            setTold ("bypass", ParameterValues::flag (processor->values.bypass) ? 0.0f : 1.0f);
        // A host's instrument sounds the notes; the audition synthesiser is tried now and then.
        if (ParameterValues::flag (processor->values.audition) && chance (0.005))
            setTold ("audition", 0.0f);
        if (chance (0.004))
            setTold ("drift", chance (0.5) ? 0.0f : static_cast<float> (between (0.0, 1.0)));
        // A player on the keyboard restarts the cycle in the trigger modes, which are left again soon.
        if (chance (ParameterValues::integer (processor->values.trigger) == 0 ? 0.001 : 0.005))
            setTold ("trigger", ParameterValues::integer (processor->values.trigger) == 0 ? static_cast<float> (1 + pick (2)) : 0.0f);
        if (chance (editing ? 0.05 : 0.01))
            automate();
    }

    // A ramp from here to another tempo over a few beats or bars, which the host plays in small steps
    // between blocks; mostly, as some hosts do, telling the ramp's first tempo all through it while
    // its positions follow the ramp.
    void startRamp()
    {
        const double from = movingBpm();
        const double to = std::clamp (from * between (0.5, 2.0), 20.0, 300.0);
        const double beats = chance (0.5) ? between (1.0, 8.0) : between (8.0, 64.0);
        ramp = Ramp { { from, to, beats }, ppq, chance (0.7) };
        tell ("ramps from " + juce::String (from, 2) + " to " + juce::String (to, 2) + " bpm over "
              + juce::String (beats, 2) + " beats" + (ramp->lags ? ", telling its first tempo" : ""));
    }

    // The tempo the song moves at where it is, whatever the host tells.
    double movingBpm() const
    {
        return ramp ? ramp->tempo.tempoAt (ppq - ramp->start) : playHead.info.getBpm().orFallback (120.0);
    }

    // Before a block: the tempo the host tells; once the song passed the ramp's end, it holds the last.
    void tellTempo()
    {
        if (! ramp)
            return;
        playHead.info.setBpm (ramp->tempo.toldAt (ppq - ramp->start, ramp->lags));
        if (ppq - ramp->start >= ramp->tempo.overBeats)
        {
            ramp.reset();
            tell ("ramp ends");
        }
    }

    // A jump to anywhere, pre-roll included, or to a bar line; while a loop plays, mostly into it.
    void relocate()
    {
        if (transport.looping && chance (0.7))
            ppq = between (transport.loopStart, transport.loopEnd);
        else
            ppq = chance (0.5) ? between (-4.0, 512.0) : song.barAt (between (0.0, 128.0)).start;
        wrapped = false;
        tell ("relocates to " + juce::String (ppq, 3));
    }

    // A loop of a few beats, bars or cycles, or of up to 16 beats, mostly around the position so that
    // it soon wraps. A loop of whole cycles plays the same note at its end as at its start.
    void changeLoop()
    {
        auto& info = playHead.info;
        if (transport.looping && chance (0.5))
            transport.looping = false;
        else
        {
            const int kind = chance (0.5) ? 2 : pick (2);
            const double cycleBeats = cycleBeatsFor (ParameterValues::integer (processor->values.cycle), quarterNotesPerBar());
            const double unit = kind == 0 ? 1.0 : kind == 1 ? quarterNotesPerBar() : cycleBeats;
            const double grid = kind == 0 ? 0.0 : kind == 1 ? song.barAt (ppq).start : lastAnchor;
            const int units = 1 + pick (chance (0.7) ? 4 : std::max (1, static_cast<int> (16.0 / unit)));
            transport.loopStart = std::max (0.0, grid + (std::floor ((ppq - grid) / unit) - pick (units)) * unit);
            transport.loopEnd = transport.loopStart + units * unit;
            transport.looping = true;
        }
        info.setIsLooping (transport.looping);
        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { transport.loopStart, transport.loopEnd });
        tell (transport.looping ? "loops " + juce::String (transport.loopStart) + " to " + juce::String (transport.loopEnd)
                                : juce::String ("loop off"));
    }

    double quarterNotesPerBar() const { return song.meterAt (ppq).barBeats(); }

    // What the host tells a block of the song's bars: the signature in force at its start and, as it
    // reports it, where the bar began.
    void tellBars()
    {
        const auto& meter = song.meterAt (ppq);
        playHead.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { meter.numerator, meter.denominator });
        const auto barStart = song.reportedBarStart (ppq, barReport);
        playHead.info.setPpqPositionOfLastBarStart (barStart ? juce::Optional<double> (*barStart) : juce::nullopt);
    }

    void setTold (const char* id, float plainValue)
    {
        auto* parameter = processor->parameters.getParameter (id);
        const auto before = parameter->getCurrentValueAsText();
        setParameter (id, plainValue);
        tell (parameter->getName (32) + " " + before + " to " + parameter->getCurrentValueAsText());
    }

    void automate()
    {
        auto& all = processor->getParameters();
        auto* parameter = all[pick (all.size())];
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            // The own clock and bypass silence the host's transport; they stay rare.
            if ((withId->paramID == "sync" || withId->paramID == "bypass") && ! chance (0.2))
                return;
        const auto before = parameter->getCurrentValueAsText();
        parameter->setValueNotifyingHost (static_cast<float> (between (0.0, 1.0)));
        tell ("automates " + parameter->getName (32) + " " + before + " to " + parameter->getCurrentValueAsText());
    }

    // What the user and the message thread do between blocks: edits, slots, chains, mutation and
    // evolve, state saves and loads while editing; the host's prepareToPlay and the processor's
    // timer always.
    void workOnMessageThread()
    {
        if (editing)
            edit();
        if (chance (0.002))
        {
            processor->prepareToPlay (rate, largestBlock);
            clockModel.prepared();
            tell ("prepareToPlay");
        }
        // The soak ticks the processor's timer itself and runs no message loop, where the timer
        // would fire as the clock allows.
        if (chance (0.3))
            processor->timerTick();
    }

    void edit()
    {
        // Draws are made one statement at a time: a compiler orders the arguments of one call as it likes.
        if (chance (0.02))
        {
            const int slot = pick (slotCount);
            processor->setTypedText (slot, randomText());
        }
        if (chance (0.005))
            processor->setPattern (randomText());
        if (chance (0.01))
        {
            const int slot = pick (slotCount);
            processor->selectSlot (slot, chance (0.5));
        }
        if (chance (0.004))
            processor->stateProperties.setProperty ("chain", chains[pick (static_cast<int> (std::size (chains)))], nullptr);
        if (chance (0.004))
            processor->mutate (pick (16));
        if (chance (0.004))
            setParameter ("evolve", static_cast<float> (pick (4)));
        if (chance (0.002))
            processor->undo();
        if (chance (0.003))
            processor->getStateInformation (savedState);
        if (chance (0.003) && ! savedState.isEmpty())
            processor->setStateInformation (savedState.getData(), static_cast<int> (savedState.getSize()));
    }

    // A musician edits for a while, then listens for a while, often with the chain and evolve off.
    void switchStretch()
    {
        editing = ! editing;
        if (! editing && chance (0.7))
        {
            processor->stateProperties.setProperty ("chain", "", nullptr);
            setParameter ("evolve", 0.0f);
        }
        tell (editing ? "edits" : "listens");
    }

    juce::String randomText()
    {
        const int choice = pick (static_cast<int> (std::size (soakPatterns) + std::size (morePatterns)));
        juce::String text = choice < static_cast<int> (std::size (soakPatterns))
                                ? soakPatterns[choice]
                                : morePatterns[choice - static_cast<int> (std::size (soakPatterns))];
        // A half-typed edit: compile errors keep the last good pattern playing.
        return chance (0.3) ? text.substring (0, pick (text.length() + 1)) : text;
    }

    // Input notes held over several blocks, as a player on a keyboard would, for the trigger modes.
    void addInput (int size)
    {
        midi.clear();
        inputNoteOnAt = -1;
        if (size == 0)
            return;
        if (heldInput < 0 && ! finishing && chance (0.05))
        {
            heldInput = 40 + pick (40);
            inputNoteOnAt = pick (size);
            midi.addEvent (juce::MidiMessage::noteOn (1, heldInput, (juce::uint8) 100), inputNoteOnAt);
        }
        else if (heldInput >= 0 && (finishing || chance (0.03)))
        {
            midi.addEvent (juce::MidiMessage::noteOff (1, heldInput), pick (size));
            heldInput = -1;
        }
        if (chance (0.02))
        {
            const int value = pick (128);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, value), pick (size));
        }
    }

    // One buffer of the host, split where a loop it plays wraps.
    void playBuffer (int size)
    {
        size = leavingAShortPiece (size);
        do
        {
            const double beatsPerSample = movingBpm() / 60.0 / rate;
            const auto part = playHead.info.getIsPlaying() ? transport.nextPart (ppq, size, beatsPerSample)
                                                           : HostTransport::Part { size, false };
            playBlock (part.samples, part.wraps);
            size -= part.samples;
            if (part.wraps)
            {
                ppq = transport.loopStart;
                wrapped = true;
            }
        } while (size > 0);
    }

    // Often the buffer before a loop's end leaves the next one a piece of up to 16 samples before the
    // jump, which a rounding host reports a tick early, at the loop's end or just after it.
    int leavingAShortPiece (int size)
    {
        if (! transport.looping || ! playHead.info.getIsPlaying() || ppq >= transport.loopEnd || ! chance (0.6))
            return size;
        const double beatsPerSample = movingBpm() / 60.0 / rate;
        const auto untilEnd = static_cast<int> (std::ceil ((transport.loopEnd - ppq) / beatsPerSample - 1e-6));
        const int piece = chance (0.5) ? 1 + pick (2) : pick (17);
        return untilEnd > piece && untilEnd - piece <= size ? untilEnd - piece : size;
    }

    // One block at the position the host reports, counting what the processor allocates while it
    // runs, and what the soak hears in it.
    void playBlock (int size, bool endsAtLoopEnd)
    {
        addInput (size);
        audio.setSize (2, size, false, false, true);
        playHead.info.setPpqPosition (transport.reported (ppq));
        tellTempo();
        tellBars();
        const bool bypassedByHost = chance (0.01);
        const auto clock = clockModel.next (*processor, playHead.info, size, rate);
        // Only the first note-on of a block restarts the cycle, in the trigger modes.
        const int restartAt = ! bypassedByHost && clock.runs && ParameterValues::integer (processor->values.trigger) != 0
                                  ? inputNoteOnAt
                                  : -1;
        const bool known = ! bypassedByHost && knowsWhatPlays (clock, restartAt);
        const double newGround = clockModel.newGroundFrom (clock);
        // What lies at the loop's end, within the tolerance of a rounding host, plays at its start.
        const bool loopEnds = endsAtLoopEnd && clock.followsHost;
        const double until = loopEnds ? std::min (clock.end(), transport.loopEnd - 1.0 / 960.0) : clock.end();
        const auto noteOnsBefore = processor->noteOnRing.total();
        {
            AllocationCounter counter;
            if (bypassedByHost)
                processor->processBlockBypassed (audio, midi);
            else
                processor->processBlock (audio, midi);
            allocations += counter.count();
        }

        for (const auto metadata : midi)
            take (metadata.getMessage(), metadata.samplePosition);
        listenForDoubles (clock, restartAt, loopEnds);
        if (! bypassedByHost && clock.runs)
            rememberFeel (clock);
        if (known)
            listenForSilence (clock, newGround, until, processor->noteOnRing.total() != noteOnsBefore);
        if (bypassedByHost)
            clockModel.skipped();
        else
            clockModel.played (clock, restartAt);

        wrapped = false;
        samples += size;
        if (playHead.info.getIsPlaying())
            ppq += size * movingBpm() / 60.0 / rate;
    }

    // Whether the soak knows where the player's clock runs in this block: unbypassed, from a known
    // cycle 0, with the patterns that may sound. Where the music moved (a relocation, or a loop's
    // wrap, where feel may leave the first notes behind; a new cycle length) the count of silence
    // starts afresh. A wrap is no relocation for notes started twice: each plays once there.
    bool knowsWhatPlays (const BlockClock& clock, int restartAt)
    {
        if (! clockModel.continues (clock))
        {
            silence.startAfresh();
            if (! (wrapped && clock.followsHost))
                doubles.moved();
        }
        // A new cycle length, or cycles moved onto the bars, go on from the last sample played.
        if (clock.runs && (clock.cycleBeats != lastCycleBeats || clock.anchor != lastAnchor))
        {
            silence.startAfresh();
            lastCycleBeats = clock.cycleBeats;
            lastAnchor = clock.anchor;
        }

        patterns.look (processor->compileSnapshot(), processor->player.hasPendingSource(), scheduledEvolution());
        const bool known = clock.runs && ! ParameterValues::flag (processor->values.bypass) && restartAt < 0;
        if (! known)
            silence.startAfresh();
        return known;
    }

    // The pattern of the evolution scheduled, compiled once for each candidate.
    PatternsInPlay::Shown scheduledEvolution()
    {
        if (! processor->scheduledEvolveCycle())
            return nullptr;
        const auto text = processor->evolvedText.get();
        if (text != evolvedText)
        {
            evolvedText = text;
            const auto result = processor->compileText (text);
            evolved = result.ok ? std::make_shared<const quillmere::Pattern> (result.pattern) : nullptr;
        }
        return evolved;
    }

    void listenForSilence (const BlockClock& clock, double from, double until, bool sentNoteOn)
    {
        const auto limits = processor->playLimits();
        if (limits.eventsMade > 0 || limits.notesWithoutVoice > 0 || limits.messagesOverQueue > 0)
            silence.startAfresh();
        else if (silence.played (patterns.patterns(), clock, from, until, sentNoteOn))
            silences.push_back (where (clock, clock.start) + ", cycle " + juce::String (clock.cycleAt (clock.start)) + " of "
                                + juce::String (clock.cycleBeats) + " quarter notes: " + juce::String (silence.missedStarts())
                                + " starts of notes in the rendered cycles passed without a note-on; before it: " + toldChanges());
    }

    // The block's own note-ons, without the input notes passed through; a restart moves the player
    // to another place at its sample.
    void listenForDoubles (const BlockClock& clock, int restartAt, bool loopEnds)
    {
        const bool unmoved = ! renderMayMove && ! feelMoves();
        bool inputSkipped = false;
        bool restarted = false;
        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();
            if (! message.isNoteOn())
                continue;
            if (! inputSkipped && metadata.samplePosition == inputNoteOnAt && message.getChannel() == 1
                && message.getNoteNumber() == heldInput)
            {
                inputSkipped = true;
                continue;
            }
            if (restartAt >= 0 && metadata.samplePosition >= restartAt && ! std::exchange (restarted, true))
                doubles.moved();

            const double position = clock.at (metadata.samplePosition);
            const DoubleNoteWatch::Start start { samples + metadata.samplePosition, block, position, unmoved,
                                                 loopEnds && position >= transport.loopEnd - 1e-6 };
            if (const auto earlier = doubles.started (message.getChannel(), message.getNoteNumber(), start))
                doubleStarts.push_back ("channel " + juce::String (message.getChannel()) + " note "
                                        + juce::String (message.getNoteNumber()) + " started at block "
                                        + juce::String (earlier->block) + " (" + juce::String (earlier->position, 6)
                                        + ") and again " + juce::String (start.time - earlier->time) + " samples later, "
                                        + where (clock, start.position) + "; before it: " + toldChanges());
        }
    }

    // Drift, and a groove at any swing, move notes of the pattern: a swung note may come to lie a few
    // samples from the next one of its key.
    bool feelMoves() const
    {
        return ParameterValues::plain (processor->values.drift) > 0.0f || ParameterValues::plain (processor->values.swing) > 0.0f;
    }

    // The player shapes a cycle with the feel of the moment it renders it, on entering it: the cycle
    // playing has none once the clock entered one with drift and swing off.
    void rememberFeel (const BlockClock& clock)
    {
        if (clock.samples < 1)
            return;
        const int64_t first = clock.cycleAt (clock.start);
        const int64_t last = clock.cycleAt (clock.at (clock.samples - 1));
        if (feelMoves())
            renderMayMove = true;
        else if (first != lastPlayedCycle || last != first)
            renderMayMove = false;
        lastPlayedCycle = last;
    }

    juce::String where (const BlockClock& clock, double position) const
    {
        return "block " + juce::String (block) + " at " + juce::String (position, 6) + " quarter notes ("
             + (clock.followsHost ? (transport.roundsToTicks ? "host, rounded" : "host, exact") : "own clock")
             + (transport.looping ? ", loop " + juce::String (transport.loopStart) + " to " + juce::String (transport.loopEnd)
                                  : juce::String())
             + ")";
    }

    void tell (const juce::String& change)
    {
        changes.push_back ("block " + juce::String (block) + " " + change);
        if (changes.size() > changesTold)
            changes.pop_front();
    }

    juce::String toldChanges() const
    {
        juce::StringArray all;
        for (const auto& change : changes)
            all.add (change);
        return all.joinIntoString ("; ");
    }

    // Keeps the count of sounding notes per channel and key, and every note-off that ended none.
    void take (const juce::MidiMessage& message, int samplePosition)
    {
        heard = heard * 1099511628211u ^ static_cast<uint64_t> (samples + samplePosition);
        for (int i = 0; i < message.getRawDataSize(); ++i)
            heard = heard * 1099511628211u ^ message.getRawData()[i];

        const std::pair<int, int> key { message.getChannel(), message.getNoteNumber() };
        if (message.isNoteOn())
        {
            ++sounding[key];
            ++notesPlayed;
        }
        else if (message.isNoteOff())
        {
            if (sounding[key] > 0)
                --sounding[key];
            else
                ++unmatchedNoteOffs;
        }
    }

    // A session of random blocks, then the host stops and the player lets go of the key it held.
    void play (int blocks)
    {
        processor->setPattern (soakPatterns[0]);
        for (block = 0; block < blocks; ++block)
        {
            if (chance (0.004))
                switchStretch();
            moveHost();
            changeSettings();
            workOnMessageThread();
            // Mostly ordinary sizes, sometimes a sliver or an empty block as hosts send around a loop.
            const int size = chance (0.05) ? pick (4) : 1 + pick (chance (0.2) ? largestBlock : 1024);
            playBuffer (size);
        }

        finishing = true;
        setParameter ("sync", 0.0f);
        setParameter ("bypass", 0.0f);
        setHost (120.0, false);
        ramp.reset();
        for (int last = 0; last < 4; ++last)
            playBuffer (blockSize);
    }

    // Stops, bypass, held-key modes and empty slots keep it quiet much of the time, but not silent.
    void expectWhatTheCyclesHoldOnceAndSilenceAtTheEnd (int blocks) const
    {
        EXPECT_GT (notesPlayed, static_cast<size_t> (blocks / 40));
        EXPECT_EQ (unmatchedNoteOffs, 0u);
        EXPECT_EQ (allocations, 0u);
        for (const auto& [key, count] : sounding)
            EXPECT_EQ (count, 0) << "channel " << key.first << " note " << key.second << " still sounds";
        EXPECT_TRUE (silences.empty()) << "silences where the rendered cycles hold notes: " << firstOf (silences);
        EXPECT_TRUE (doubleStarts.empty()) << "notes started twice a few samples apart: " << firstOf (doubleStarts);
    }

    struct Ramp
    {
        TempoRamp tempo;
        double start;  // in quarter notes
        bool lags;  // the host tells the ramp's first tempo
    };

    std::mt19937 random;
    std::optional<Ramp> ramp;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    juce::MemoryBlock savedState;
    HostTransport transport;
    SongMeters song;
    BarReport barReport = BarReport::none;
    bool wrapped = false;  // the coming block starts at the loop's start after a wrap
    bool editing = true;
    int64_t block = 0;
    std::deque<juce::String> changes;

    PlayerClockModel clockModel;
    SilenceWatch silence;
    DoubleNoteWatch doubles;
    PatternsInPlay patterns;
    juce::String evolvedText;
    PatternsInPlay::Shown evolved;
    double lastCycleBeats = 0.0;
    double lastAnchor = 0.0;
    bool renderMayMove = false;
    int64_t lastPlayedCycle = 0;
    std::vector<juce::String> silences;
    std::vector<juce::String> doubleStarts;

    std::map<std::pair<int, int>, int> sounding;
    int heldInput = -1;
    int inputNoteOnAt = -1;
    bool finishing = false;
    size_t notesPlayed = 0;
    size_t unmatchedNoteOffs = 0;
    size_t allocations = 0;
    uint64_t heard = 14695981039346656037u;  // every message sent, with its time
};

TEST (RandomBlocksSoak, PlaysWhatTheCyclesHoldOnceAndEndsSilentWithoutAllocating)
{
    const int blocks = soakBlocks();
    SoakSession session (soakSeed());
    session.play (blocks);
    session.expectWhatTheCyclesHoldOnceAndSilenceAtTheEnd (blocks);
}

// Other sessions than the usual one, the suite's fixed share of a longer sweep; among them those that
// once found a note started twice, or a silence, since mended. A session whose finding lay further on
// plays on past it.
class RandomBlocksSoakSeed : public ::testing::TestWithParam<uint32_t>
{
public:
    // Seed 141's silence lay at block 80,313, seed 111's doubled note at 62,612 and seed 888's silence
    // at 23,827.
    static int blocksOf (uint32_t seed)
    {
        switch (seed)
        {
            case 111u: return 62700;
            case 141u: return 80400;
            case 888u: return 23900;
            default: return ciBlocks;
        }
    }
};

TEST_P (RandomBlocksSoakSeed, PlaysWhatTheCyclesHoldOnceAndEndsSilentWithoutAllocating)
{
    const int blocks = RandomBlocksSoakSeed::blocksOf (GetParam());
    SoakSession session (GetParam());
    session.play (blocks);
    session.expectWhatTheCyclesHoldOnceAndSilenceAtTheEnd (blocks);
}

INSTANTIATE_TEST_SUITE_P (Seeds, RandomBlocksSoakSeed,
                          ::testing::Values (1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 21u, 28u, 111u, 141u,
                                             151u, 179u, 184u, 208u, 213u, 242u, 266u, 293u, 304u, 318u, 398u, 475u,
                                             555u, 686u, 693u, 711u, 739u, 888u, 1696u, 2045u, 2124u, 2443u, 2961u,
                                             2974u, 3728u, 3951u, 7199u, 8264u, 9277u));

// The same seed twice, the processor's mutations and evolutions included, sends the same messages at
// the same samples.
TEST (RandomBlocksSoak, ASeedIsOneSession)
{
    constexpr int blocks = 4000;
    SoakSession first (soakSeed());
    first.play (blocks);
    SoakSession second (soakSeed());
    second.play (blocks);
    EXPECT_GT (first.notesPlayed, 0u);
    EXPECT_EQ (first.heard, second.heard);
}
} // namespace
} // namespace ostinel::test
