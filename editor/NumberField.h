#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A compact box showing one parameter's value text, with up and down arrows in a 22 px column
// on its right. Arrows, vertical drags, the wheel and the Up and Down keys change the value;
// a click, a double click, Return or Space opens a text entry.
class NumberField : public juce::Component, public juce::SettableTooltipClient, public juce::TextEditor::Listener
{
public:
    static constexpr int arrowColumnWidth = 22;

    NumberField (juce::RangedAudioParameter& parameter, juce::UndoManager* undoManager);
    ~NumberField() override;

    // Written by the editor: dimmed, and no wheel, keys or text entry (the tempo while the
    // host sets it).
    bool locked = false;

    float getValue() const { return value; }
    juce::TextEditor* getTextEntry() const { return editor.get(); }

    void step (int direction);
    void openTextEntry();
    void commitTextEntry (bool apply);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

private:
    juce::String valueText() const;
    juce::Rectangle<int> textEntryBounds() const;
    juce::Rectangle<float> arrowZone (bool up) const;

    juce::RangedAudioParameter& parameter;
    juce::ParameterAttachment attachment;
    float value = 0.0f;
    std::unique_ptr<juce::TextEditor> editor;
    bool dragging = false;
    bool dragMoved = false;
    float dragStartValue = 0.0f;
    int dragStartY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumberField)
};
