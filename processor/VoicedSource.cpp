/*
 * Renders one cycle of the main pattern, resolves its degrees against the chords pattern rendered
 * for the same cycle, then voices the result. Both steps use the reading captured at compile time.
 */
#include "processor/VoicedSource.h"

#include "vocabulary/DegreeResolution.h"
#include "vocabulary/Voicings.h"

VoicedSource::VoicedSource (quillmere::Pattern mainPattern,
                            const ostinel::Reading& compileReading,
                            quillmere::Pattern chordsPattern)
    : main (std::move (mainPattern)), chords (std::move (chordsPattern)), reading (compileReading)
{
}

void VoicedSource::render (int64_t cycle, quillmere::EventList& out) const
{
    scratch.clear();
    if (! chords.isEmpty())
    {
        // The chords are resolved first, with no chord context, so the main pattern's degrees
        // count from chords that are already resolved.
        chords.render (cycle, scratch);
        ostinel::resolveDegrees (scratch, reading, nullptr);
    }

    main.render (cycle, out);
    // Without a chords pattern, degrees resolve with no chord given.
    ostinel::resolveDegrees (out, reading, chords.isEmpty() ? nullptr : &scratch);
    ostinel::applyVoicing (out, reading);
}
