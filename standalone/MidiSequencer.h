#pragma once

// Whether the system's MIDI sequencer can be opened, which a virtual output port needs. Without
// one the framework's port making fails loudly and leaks the port, so it is asked first.
bool midiSequencerAvailable();
