/*
 * Bridges the on-screen keys and the audio thread through two queues. A pressed key reaches the
 * listener handlers, which push the message with its press time into `played`, and the audio
 * thread's `addPlayedNotes` pops it into a block. The audio thread's `hear` pushes host notes into
 * `heard`, and `showHeardNotes` pops them back into the keys.
 */
#include "processor/OnScreenKeyboard.h"

namespace
{
constexpr double staleMilliseconds = 500.0;

// Only three-byte messages are kept, and controller 123 is all-notes-off.
bool isShownOnTheKeys (const uint8_t* data, int size)
{
    if (size != 3)
        return false;
    const auto kind = data[0] & 0xF0;
    // Note-on, note-off, and the all-notes-off controller.
    return kind == 0x80 || kind == 0x90 || (kind == 0xB0 && data[1] == 123);
}
} // namespace

OnScreenKeyboard::OnScreenKeyboard()
{
    keys.addListener (this);
}

OnScreenKeyboard::~OnScreenKeyboard()
{
    keys.removeListener (this);
}

void OnScreenKeyboard::showHeardNotes()
{
    // Feeding the keys calls the note handlers, and this flag stops `play` from queueing those
    // notes as played ones.
    const juce::ScopedValueSetter<bool> showing (showingHeardNotes, true);
    MidiHandOver::Message message;
    while (heard.pop (message))
        keys.processNextMidiEvent (juce::MidiMessage (message.bytes, message.size));
}

void OnScreenKeyboard::hear (const juce::MidiBuffer& input) noexcept
{
    for (const auto metadata : input)
        if (isShownOnTheKeys (metadata.data, metadata.numBytes))
            heard.push (metadata.data, metadata.numBytes);
}

void OnScreenKeyboard::addPlayedNotes (juce::MidiBuffer& midi, int reservedBytes) noexcept
{
    // A buffer event holds its time and size besides the message.
    constexpr int eventBytes = static_cast<int> (sizeof (int32_t) + sizeof (uint16_t)) + 3;
    const auto now = juce::Time::getMillisecondCounterHiRes();
    MidiHandOver::Message message;
    while (midi.data.size() + eventBytes <= reservedBytes && played.pop (message))
    {
        // Only note-ons go stale, so a note-off always arrives: pressed at 1000 ms and popped at
        // 1600 ms gives 600 > 500, so it is dropped.
        const bool staleNoteOn = (message.bytes[0] & 0xF0) == 0x90 && now - message.time > staleMilliseconds;
        if (! staleNoteOn)
            midi.addEvent (message.bytes, message.size, 0);
    }
}

void OnScreenKeyboard::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    play (juce::MidiMessage::noteOn (channel, note, velocity));
}

void OnScreenKeyboard::handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    play (juce::MidiMessage::noteOff (channel, note, velocity));
}

void OnScreenKeyboard::play (const juce::MidiMessage& message)
{
    if (! showingHeardNotes)
        played.push (message.getRawData(), message.getRawDataSize(), juce::Time::getMillisecondCounterHiRes());
}
