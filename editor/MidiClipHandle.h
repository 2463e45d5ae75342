#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// A small button that hands the pattern out as a MIDI file: dragged, it drops a freshly
// rendered clip wherever it lands; clicked, it saves one through a file dialog.
class MidiClipHandle : public juce::Component, public juce::DragAndDropContainer, public juce::SettableTooltipClient
{
public:
    MidiClipHandle() = default;

    // Renders the clip and returns its file.
    std::function<juce::File()> fileProvider;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    bool dragging = false;
    bool hovered = false;
    juce::Point<float> downPosition;
    // The save dialog of the last click, kept alive while it is open.
    std::unique_ptr<juce::FileChooser> chooser;

private:
    void saveTo (const juce::File& destination);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiClipHandle)
};
