#include "ProcessorFixture.h"
#include "SoakPatterns.h"

#include "processor/Slots.h"
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <random>

// Random blocks through the processor as a host would send them, with everything a session does in
// between: transport, tempo, signature and loop changes, automation, edits, slots, chains, mutation,
// evolve and state saves and loads. CI runs a short soak; OSTINEL_SOAK_BLOCKS=100000 the long one,
// and OSTINEL_SOAK_SEED=N another session than the usual one.
namespace ostinel::test
{
namespace
{
constexpr int ciBlocks = 20000;
constexpr int largestBlock = 4096;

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

class RandomBlocksSoak : public ProcessorFixture
{
public:
    RandomBlocksSoak()
    {
        restart (largestBlock);
        audio.setSize (2, largestBlock);
        // A host's buffer is reserved before it plays; only then can a block be said to allocate.
        midi.ensureSize (64 * 1024);
    }

    bool chance (double p) { return std::uniform_real_distribution<double> (0.0, 1.0) (random) < p; }
    int pick (int count) { return std::uniform_int_distribution<int> (0, count - 1) (random); }
    double between (double low, double high) { return std::uniform_real_distribution<double> (low, high) (random); }

    // What the host does between blocks: transport, tempo, signature, loops and automation.
    void moveHost()
    {
        auto& info = playHead.info;
        if (chance (info.getIsPlaying() ? 0.01 : 0.1))
            setHost (between (30.0, 260.0), ! info.getIsPlaying());
        if (chance (0.01))
            info.setBpm (between (20.0, 300.0));
        if (chance (0.01))
            ppq = between (-4.0, 512.0); // a jump, pre-roll included
        if (chance (0.005))
            info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 1 + pick (15), 1 << pick (4) });
        if (chance (0.005))
        {
            const double start = between (0.0, 64.0);
            info.setIsLooping (! info.getIsLooping());
            info.setLoopPoints (juce::AudioPlayHead::LoopPoints { start, start + between (0.25, 16.0) });
        }
        if (const auto loop = info.getLoopPoints(); info.getIsLooping() && loop && ppq >= loop->ppqEnd)
            ppq = loop->ppqStart + std::fmod (ppq - loop->ppqEnd, loop->ppqEnd - loop->ppqStart);
        if (chance (0.05))
            automate();
    }

    void automate()
    {
        auto& all = processor->getParameters();
        auto* parameter = all[pick (all.size())];
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            // The own clock and bypass silence the host's transport; they stay rare.
            if ((withId->paramID == "sync" || withId->paramID == "bypass") && ! chance (0.2))
                return;
        parameter->setValueNotifyingHost (static_cast<float> (between (0.0, 1.0)));
    }

    // What the user and the message thread do between blocks: edits, slots, chains, mutation and
    // evolve, state saves and loads, and the processor's timer.
    void workOnMessageThread()
    {
        if (chance (0.02))
            processor->setTypedText (pick (slotCount), randomText());
        if (chance (0.005))
            processor->setPattern (randomText());
        if (chance (0.01))
            processor->selectSlot (pick (slotCount), chance (0.5));
        if (chance (0.004))
            processor->parameters.state.setProperty ("chain", chains[pick (static_cast<int> (std::size (chains)))], nullptr);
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
        if (chance (0.002))
            processor->prepareToPlay (rate, largestBlock);
        if (chance (0.3))
            processor->timerTick();
        if (chance (0.01))
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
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
        if (size == 0)
            return;
        if (heldInput < 0 && ! finishing && chance (0.05))
        {
            heldInput = 40 + pick (40);
            midi.addEvent (juce::MidiMessage::noteOn (1, heldInput, (juce::uint8) 100), pick (size));
        }
        else if (heldInput >= 0 && (finishing || chance (0.03)))
        {
            midi.addEvent (juce::MidiMessage::noteOff (1, heldInput), pick (size));
            heldInput = -1;
        }
        if (chance (0.02))
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, pick (128)), pick (size));
    }

    // One block, counting what the processor allocates while it runs.
    void playBlock (int size)
    {
        addInput (size);
        audio.setSize (2, size, false, false, true);
        playHead.info.setPpqPosition (ppq);
        const bool bypassedByHost = chance (0.01);
        {
            AllocationCounter counter;
            if (bypassedByHost)
                processor->processBlockBypassed (audio, midi);
            else
                processor->processBlock (audio, midi);
            allocations += counter.count();
        }

        for (const auto metadata : midi)
            take (metadata.getMessage());
        if (playHead.info.getIsPlaying())
            ppq += size * playHead.info.getBpm().orFallback (120.0) / 60.0 / rate;
    }

    // Keeps the count of sounding notes per channel and key, and every note-off that ended none.
    void take (const juce::MidiMessage& message)
    {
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

    std::mt19937 random { soakSeed() };
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    juce::MemoryBlock savedState;
    std::map<std::pair<int, int>, int> sounding;
    int heldInput = -1;
    bool finishing = false;
    size_t notesPlayed = 0;
    size_t unmatchedNoteOffs = 0;
    size_t allocations = 0;
};

TEST_F (RandomBlocksSoak, EndsSilentWithEveryNoteOffMatchedAndNoBlockAllocating)
{
    processor->setPattern (soakPatterns[0]);
    const int blocks = soakBlocks();
    for (int block = 0; block < blocks; ++block)
    {
        moveHost();
        workOnMessageThread();
        // Mostly ordinary sizes, sometimes a sliver or an empty block as hosts send around a loop.
        const int size = chance (0.05) ? pick (4) : 1 + pick (chance (0.2) ? largestBlock : 1024);
        playBlock (size);
    }

    // The host stops and the player lets go of the key it held.
    finishing = true;
    setParameter ("sync", 0.0f);
    setParameter ("bypass", 0.0f);
    setHost (120.0, false);
    for (int block = 0; block < 4; ++block)
        playBlock (blockSize);

    // Stops, bypass, held-key modes and empty slots keep it quiet much of the time, but not silent.
    EXPECT_GT (notesPlayed, static_cast<size_t> (blocks / 40));
    EXPECT_EQ (unmatchedNoteOffs, 0u);
    EXPECT_EQ (allocations, 0u);
    for (const auto& [key, count] : sounding)
        EXPECT_EQ (count, 0) << "channel " << key.first << " note " << key.second << " still sounds";
}
} // namespace
} // namespace ostinel::test
