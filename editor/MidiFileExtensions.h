#pragma once

// The extensions of the MIDI files the window takes when dropped, and gives a clip saved without
// one (the first); ";"-separated, as file dialogs and juce::File take them.
constexpr const char* midiFileExtensions = ".mid;.midi";
