#include "ProcessorFixture.h"

#include "support/AllocationCounter.h"

#include <array>
#include <atomic>
#include <thread>

namespace ostinel::test
{
namespace
{
using RealTimeTest = ProcessorFixture;

constexpr int64_t barSamples = 88200;

// JUCE keeps messages of up to 8 bytes inside juce::MidiMessage and allocates for longer ones.
juce::MidiMessage longSysex()
{
    std::array<juce::uint8, 30> body {};
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<juce::uint8> (i);
    return juce::MidiMessage::createSysExMessage (body.data(), static_cast<int> (body.size()));
}

// As if code the optimiser cannot see read the object, so that a link-time optimised build
// keeps the heap calls that made it.
template <typename Object>
void escape (const Object& object)
{
    asm volatile ("" : : "r"(&object) : "memory");
}

TEST (AllocationCounterWithJuce, SeesTheHeapBlocksOfJuceContainers)
{
    juce::MidiBuffer buffer;
    {
        AllocationCounter counter;
        for (int i = 0; i < 2000; ++i)
            buffer.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), i);
        escape (buffer);
        EXPECT_GT (counter.count(), 0u) << "a MidiBuffer grown to " << buffer.data.size() << " bytes";
    }

    const auto sysex = longSysex();
    AllocationCounter counter;
    const juce::MidiMessage copy (sysex);
    escape (copy);
    EXPECT_GT (counter.count(), 0u) << "a copied sysex";
}

// Busy blocks with the host's input: notes, controllers, a sysex and on-screen keyboard notes,
// in a buffer reserved as the VST3 wrapper reserves it.
TEST_F (RealTimeTest, BlocksWithInputMidiAllocateNothingInEveryTriggerMode)
{
    const auto sysex = longSysex();
    constexpr int keyboardNote = 100;

    for (const float trigger : { 0.0f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (trigger);
        restart();
        setParameter ("trigger", trigger);
        setParameter ("swing", 0.6f);
        setParameter ("drift", 0.3f);
        setParameter ("humanise", 0.4f);
        setParameter ("audition", 1.0f);
        processor->setPattern ("chords = <c3'maj a2'min>\n"
                               "[c3'maj7 e3& g3 b3, bd*8, hh*16, 0 2 4 6, x*4, cc(74, ramp(1, 127, x*8))]");
        ASSERT_TRUE (processor->compileSnapshot().errorMessage.isEmpty()) << processor->compileSnapshot().errorMessage;
        processFor (barSamples);

        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (2048);
        size_t allocations = 0;
        int notesOut = 0, keyboardNotesOut = 0;
        for (int block = 0; block < 400; ++block)
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, static_cast<juce::uint8> (100)), 10);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 20);
            midi.addEvent (sysex, 100);
            midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (block + 23) % 24), 300);
            if (block % 16 == 0)
                processor->onScreenKeyboard().noteOn (16, keyboardNote, 0.8f);
            if (block % 16 == 8)
                processor->onScreenKeyboard().noteOff (16, keyboardNote, 0.0f);

            allocations += processCountingAllocations (audio, midi);

            for (const auto metadata : midi)
            {
                const auto message = metadata.getMessage();
                EXPECT_FALSE (message.isSysEx());
                notesOut += message.isNoteOn();
                keyboardNotesOut += message.isNoteOn() && message.getChannel() == 16 && message.getNoteNumber() == keyboardNote;
            }
        }

        EXPECT_EQ (allocations, 0u);
        EXPECT_GT (notesOut, 400);
        // Free mode passes the keyboard's notes on; the trigger modes take them as triggers.
        EXPECT_EQ (keyboardNotesOut, trigger == 0.0f ? 25 : 0);
    }
}

// Waits, inside the on-screen keyboard's note-on, for the audio thread to finish a block; the
// keyboard's state holds its lock while it tells its listeners, so an audio thread that takes
// that lock cannot finish one. The wait gives up after a long time, so the test fails rather
// than hangs.
class KeyboardThatWaitsForABlock : public juce::MidiKeyboardStateListener
{
public:
    explicit KeyboardThatWaitsForABlock (const std::atomic<int>& blocks) : blocksDone (blocks) {}

    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override
    {
        const auto before = blocksDone.load (std::memory_order_acquire);
        const auto giveUp = juce::Time::getMillisecondCounter() + 10000;
        while (blocksDone.load (std::memory_order_acquire) < before + 2 && juce::Time::getMillisecondCounter() < giveUp)
            std::this_thread::yield();
        blockEndedDuringNoteOn = blocksDone.load (std::memory_order_acquire) >= before + 2;
    }

    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

    bool blockEndedDuringNoteOn = false;

private:
    const std::atomic<int>& blocksDone;
};

// The message thread plays the on-screen keyboard while the audio thread runs blocks: the blocks
// take no lock the keyboard holds, allocate nothing, and play the keys.
TEST_F (RealTimeTest, OnScreenKeyboardPlayedBesideTheBlocksSharesNoLockWithThem)
{
    constexpr int keyboardNote = 100;
    setParameter ("trigger", 0.0f); // Free: the keyboard's notes pass through
    setParameter ("sync", 1.0f);
    processor->setPattern ("c3*4");

    std::atomic<int> blocksDone { 0 };
    std::atomic<bool> keysPlayed { false };
    std::atomic<int> keyboardNotesOut { 0 };
    size_t allocations = 0;
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (2048);
        const auto giveUp = juce::Time::getMillisecondCounter() + 20000;
        while (! (keysPlayed.load (std::memory_order_acquire) && keyboardNotesOut.load() >= 2)
               && juce::Time::getMillisecondCounter() < giveUp)
        {
            midi.clear();
            {
                AllocationCounter counter;
                processor->processBlock (buffer, midi);
                allocations += counter.count();
            }
            for (const auto metadata : midi)
            {
                const auto message = metadata.getMessage();
                if ((message.isNoteOn() || message.isNoteOff()) && message.getNoteNumber() == keyboardNote)
                    keyboardNotesOut.fetch_add (1);
            }
            blocksDone.fetch_add (1, std::memory_order_release);
        }
    });

    while (blocksDone.load (std::memory_order_acquire) == 0)
        std::this_thread::yield();

    KeyboardThatWaitsForABlock waiting (blocksDone);
    auto& keyboard = processor->onScreenKeyboard();
    keyboard.addListener (&waiting);
    keyboard.noteOn (1, keyboardNote, 0.8f);
    keyboard.noteOff (1, keyboardNote, 0.0f);
    keyboard.removeListener (&waiting);
    keysPlayed.store (true, std::memory_order_release);
    audio.join();

    EXPECT_TRUE (waiting.blockEndedDuringNoteOn) << "a block waited for the keyboard's lock";
    EXPECT_EQ (keyboardNotesOut.load(), 2) << "the key's note-on and note-off";
    EXPECT_EQ (allocations, 0u);
}
} // namespace
} // namespace ostinel::test
