#pragma once

#include "tools/RenderText.h"
#include "vocabulary/Reading.h"

namespace ostinel::tools
{

// The MIDI note an event of a played cycle sounds, or -1 for a controller or a silenced event.
int midiNoteOf (const quillmere::Event& event, const Reading& reading);

// Compiles with the vocabulary's words in the reading's key and prints cycles from to to - 1.
// With `midi`, the cycles are played as the processor plays them (degrees counted from the
// "chords" definition, chords voiced) and each line carries a MIDI note in place of the pitch word.
RenderedText renderInKey (std::string_view text, const Reading& reading, bool midi, int64_t from, int64_t to);

} // namespace ostinel::tools
