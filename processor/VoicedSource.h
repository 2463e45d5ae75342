#pragma once

#include "language/CycleSource.h"
#include "language/EventList.h"
#include "language/Pattern.h"
#include "vocabulary/Reading.h"

// What the player plays: the main pattern with its degrees counted from the chord sounding
// at the same time, and its chords voiced, all in the musical context of its compile.
class VoicedSource : public quillmere::CycleSource
{
public:
    VoicedSource (quillmere::Pattern mainPattern, const ostinel::Reading& compileReading, quillmere::Pattern chordsPattern);

    bool isEmpty() const override { return main.isEmpty(); }
    void render (int64_t cycle, quillmere::EventList& out) const override;

    const quillmere::Pattern main;
    const quillmere::Pattern chords;
    const ostinel::Reading reading;

private:
    // Made once here so that rendering on the audio thread allocates nothing.
    mutable quillmere::EventList scratch { 128 };
};
