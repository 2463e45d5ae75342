#pragma once

#include "language/EventList.h"
#include "language/Pattern.h"
#include "processor/AtomicKey.h"
#include "processor/FeelSnapshot.h"
#include "vocabulary/Reading.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class OstinelProcessor;

// The cycle playing now: one lane per note, lowest at the top, each event a bar placed in time
// that lights up as its note-on goes out; the chord names above, a status row, the playhead.
// It is the one widget that reads the processor, and it only reads.
class CycleBar : public juce::Component
{
public:
    explicit CycleBar (OstinelProcessor&);

    void paint (juce::Graphics&) override;

    // Renders the cycle again when it or anything that shapes its events changed.
    void refreshEvents (int64_t cycle);
    int laneOf (int note) const;

    // Where each lane's note name goes at the current size, one entry per lane: every lane's
    // when the names fit, else every second, third... lane's, so that no name lies over another;
    // an empty rectangle for a lane left without a name.
    std::vector<juce::Rectangle<float>> laneLabelAreas() const;

    // The status row's texts as of the last paint: key and velocity; cycle, loop, evolve, pending.
    juce::String keyText() const;
    juce::String cycleText (int64_t cycle) const;

    // Written by the editor: the loop length of the current pattern, and the outline's level.
    int64_t period = 1;
    float flash = 0.0f;

    // The displayed cycle, groove and humanise applied; its chords; the lanes' notes ascending.
    quillmere::EventList events{512};
    quillmere::EventList chords{128};
    std::vector<int> lanes;
    std::vector<float> lit;

private:
    // Everything a render depends on; a paint with the same key keeps the last render.
    struct RenderKey
    {
        int64_t cycle = std::numeric_limits<int64_t>::min();
        FeelSnapshot feel;
        ostinel::Reading reading;
        // The note plain hits and moved notes sound on, so the lanes follow a played key.
        Key key;
        // A new text shows even while the player stands still.
        std::shared_ptr<const quillmere::Pattern> current;
        std::shared_ptr<const quillmere::Pattern> pending;

        bool operator== (const RenderKey&) const;
    };

    // The bar's areas at its current size.
    struct Geometry
    {
        float plotW, statusH, top, laneAreaH, labelW, gridW, laneH;
    };
    Geometry geometry() const;

    RenderKey readKey (int64_t cycle) const;
    void lightRecentNotes();
    void drawEvents (juce::Graphics&, juce::Rectangle<float> area, bool hasPattern);
    void drawChordNames (juce::Graphics&, float top, float gridW, double phase);
    void drawLaneLabels (juce::Graphics&, float laneH);
    void drawStatus (juce::Graphics&, const Geometry&, int64_t cycle);
    void trace (double phase);

    OstinelProcessor& processor;
    RenderKey rendered;
    // The MIDI note of each event, taken with the render.
    std::vector<int> eventNotes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CycleBar)
};
