#pragma once

#include "processor/MidiHandOver.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The editor's on-screen keyboard, which lives on the message thread, and the audio thread,
// which shares no lock with it: the keys the user plays reach the blocks through one queue, and
// the notes the host plays come back through another to light the keys.
class OnScreenKeyboard : private juce::MidiKeyboardState::Listener
{
public:
    OnScreenKeyboard();
    ~OnScreenKeyboard() override;

    // Message thread.
    juce::MidiKeyboardState& state() noexcept { return keys; }
    // Lights and unlights the keys for the notes the blocks heard since the last call.
    void showHeardNotes();

    // Audio thread: keeps the note messages of the host's input for the keys.
    void hear (const juce::MidiBuffer& input) noexcept;
    // Audio thread: adds the keys played since the last block at the block's first sample, as
    // many as fit in the bytes `midi` has reserved; the others wait for the next block. A key
    // pressed while no blocks ran, more than half a second ago, is not played late.
    void addPlayedNotes (juce::MidiBuffer& midi, int reservedBytes) noexcept;

private:
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void play (const juce::MidiMessage& message);

    juce::MidiKeyboardState keys;
    MidiHandOver played { 256 };
    MidiHandOver heard { 1024 };
    // Set while heard notes are shown, which the keys must not play back.
    bool showingHeardNotes = false;
};
