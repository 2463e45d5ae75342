#include "vocabulary/DegreeResolution.h"

#include "vocabulary/ChordAtTime.h"
#include "vocabulary/PitchWord.h"
#include "vocabulary/Vocabulary.h"

#include <algorithm>
#include <cstdint>

namespace ostinel
{

void resolveDegrees (quillmere::EventList& list, const Reading& reading, const quillmere::EventList* chords) noexcept
{
    const auto& vocabulary = Vocabulary::instance();

    // The tones of one chord word share a start: look its root up once.
    double offsetStart = 0.0;
    int rootNote = -1;
    int offset = 0;
    bool offsetKnown = false;

    for (size_t i = 0; i < list.count; ++i)
    {
        auto& event = list[i];
        if (event.pitch < pitchword::degreeFirst)
            continue;

        if (chords != nullptr && ! (offsetKnown && event.start == offsetStart))
        {
            rootNote = rootNoteAt (*chords, event.start);
            offset = rootNote >= 0 ? vocabulary.nearestDegree (rootNote, reading) : 0;
            offsetStart = event.start;
            offsetKnown = true;
        }

        // Words beyond the chord-tone range are malformed; keep their arithmetic from overflowing.
        const auto degreeOf = [&] (int64_t degree, int from)
        {
            return vocabulary.degreeToNote (int (std::clamp<int64_t> (degree + from, INT32_MIN, INT32_MAX)), reading);
        };

        int note = 0;
        if (event.pitch < pitchword::chordToneBase)
        {
            note = degreeOf (int64_t (event.pitch) - pitchword::degreeBase, offset);
        }
        else
        {
            const int64_t tone = int64_t (event.pitch) - pitchword::chordToneBase;
            const int64_t degree = tone / pitchword::chordToneSpan - 128;
            // A chord word rooted where the sounding chord is rooted names that chord (the chords
            // line played in the main pattern): counting it from that root again would move it.
            const int from = rootNote >= 0 && degreeOf (degree, 0) == rootNote ? 0 : offset;
            note = degreeOf (degree, from) + int (tone % pitchword::chordToneSpan);
        }
        event.pitch = pitchword::noteBase + std::clamp (note, 0, 127);
    }
}

} // namespace ostinel
