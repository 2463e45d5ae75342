/*
 * Edits one RangedAudioParameter through a ParameterAttachment; the attachment's callback keeps
 * value current, and every change goes back through it as a gesture. Arrow clicks, the wheel and
 * keys call step; a drag runs beginGesture, setValueAsPartOfGesture and endGesture across
 * mouseDown, mouseDrag and mouseUp. A text entry is a TextEditor child created by openTextEntry
 * and removed by commitTextEntry, which its Return, Escape and focus-loss callbacks reach. While
 * the text entry exists, mouseDown, the wheel and keys leave the value alone.
 */
#include "editor/NumberField.h"

#include "editor/Palette.h"

namespace
{
// Typed text counts only when it begins with a number: the parameters' own text conversions
// read anything else as 0, which would set the range's low end.
bool beginsWithNumber (const juce::String& text)
{
    // An optional sign, then an optional dot, then a digit is required: "-.5" and "120 bpm" pass,
    // "fast" and "" fail.
    auto p = text.getCharPointer();
    if (*p == '-' || *p == '+')
        ++p;
    if (*p == '.')
        ++p;
    return juce::CharacterFunctions::isDigit (*p);
}

bool stepsByWholeNumbers (const juce::RangedAudioParameter& parameter)
{
    // Integer and choice parameters step by exactly 1, whatever their interval says.
    return dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr ||
           dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr;
}

} // namespace

NumberField::NumberField (juce::RangedAudioParameter& parameterToShow, juce::UndoManager* undoManager)
    : parameter (parameterToShow), attachment (
                                       parameterToShow,
                                       [this] (float newValue)
                                       {
                                           value = newValue;
                                           repaint();
                                       },
                                       undoManager)
{
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setWantsKeyboardFocus (true);
    // Fills value and repaints with the parameter's current value at once, before any host change
    // arrives.
    attachment.sendInitialUpdate();
}

NumberField::~NumberField()
{
    // Stops listening before the text entry is destroyed, so none of its callbacks reach this
    // field during teardown.
    if (editor != nullptr)
        editor->removeListener (this);
    editor.reset();
}

void NumberField::step (int direction)
{
    const auto& range = parameter.getNormalisableRange();
    // The range's interval, or a hundredth of the span when it has none: a 20 to 300 range without
    // interval steps by 2.8.
    float size = range.interval > 0.0f ? range.interval : (range.end - range.start) / 100.0f;
    if (stepsByWholeNumbers (parameter))
        size = 1.0f;
    // Clamped to the range and sent as a complete gesture, so one step is one change for the host.
    attachment.setValueAsCompleteGesture (juce::jlimit (range.start, range.end, value + (float)direction * size));
}

juce::String NumberField::valueText() const
{
    return parameter.getText (parameter.convertTo0to1 (value), 0);
}

juce::Rectangle<int> NumberField::textEntryBounds() const
{
    // 4 px in from the left, 3 px from top and bottom, and ending 4 px short of the arrow column:
    // a 100 px field gets a 70 px entry.
    return {4, 3, juce::jmax (0, juce::jmax (0, getWidth() - arrowColumnWidth) - 8), juce::jmax (0, getHeight() - 6)};
}

juce::Rectangle<float> NumberField::arrowZone (bool up) const
{
    const float w = (float)getWidth(), h = (float)getHeight();
    // The column never exceeds the field's width; the up arrow owns the top half, the down arrow
    // the bottom half.
    const float column = juce::jmin ((float)arrowColumnWidth, w);
    return {w - column, up ? 0.0f : h / 2.0f, column, h / 2.0f};
}

void NumberField::openTextEntry()
{
    if (locked)
        return;
    // An entry already open is replaced; its listener is removed first so it cannot commit
    // afterwards.
    if (editor != nullptr)
        editor->removeListener (this);
    editor = std::make_unique<juce::TextEditor>();
    editor->setFont (juce::Font (14.0f));
    editor->setJustification (juce::Justification::centred);
    editor->setIndents (2, 0);
    editor->setText (valueText(), false);
    // With all text selected on focus, typing replaces the shown value.
    editor->setSelectAllWhenFocused (true);
    editor->addListener (this);
    addAndMakeVisible (*editor);
    editor->setBounds (textEntryBounds());
    editor->grabKeyboardFocus();
}

void NumberField::commitTextEntry (bool apply)
{
    if (editor == nullptr)
        return;
    // Detach first: removing a focused child moves the focus, which must not commit twice.
    std::unique_ptr<juce::TextEditor> closing = std::move (editor);
    const auto text = closing->getText().trim();
    closing->removeListener (this);
    removeChildComponent (closing.get());

    // The text's value comes from the parameter's own parsing, mapped from 0 to 1 back to the real
    // range and clamped; Escape passes apply false, so only the entry is dropped.
    if (apply && beginsWithNumber (text))
    {
        const auto& range = parameter.getNormalisableRange();
        const float typed = parameter.convertFrom0to1 (parameter.getValueForText (text));
        attachment.setValueAsCompleteGesture (juce::jlimit (range.start, range.end, typed));
    }
    repaint();
}

void NumberField::mouseDown (const juce::MouseEvent& e)
{
    if (editor != nullptr)
        return;
    // Takes focus so the arrow keys work after a click.
    grabKeyboardFocus();
    dragMoved = false;
    if (arrowZone (true).contains (e.position))
        step (+1);
    else if (arrowZone (false).contains (e.position))
        step (-1);
    else
    {
        // A click outside the arrows starts a drag gesture, measured from this value and height.
        dragStartValue = value;
        dragging = true;
        dragStartY = e.getPosition().y;
        attachment.beginGesture();
    }
}

void NumberField::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    const int diff = dragStartY - e.getPosition().y;
    // Movement of 2 px or less is no drag, so a slightly shaky click still opens the text entry on
    // release.
    if (std::abs (diff) > 2)
        dragMoved = true;
    if (! dragMoved)
        return;
    const auto& range = parameter.getNormalisableRange();
    // 200 px of upward drag covers the whole range, 2000 px with Shift: on a 0 to 1 range, 50 px
    // up adds 0.25.
    const float pixelsForRange = e.mods.isShiftDown() ? 2000.0f : 200.0f;
    const float v = juce::jlimit (range.start, range.end,
                                  dragStartValue + (float)diff * (range.end - range.start) / pixelsForRange);
    // Snapped to a legal value only when the range has an interval.
    attachment.setValueAsPartOfGesture (range.interval > 0.0f ? range.snapToLegalValue (v) : v);
}

void NumberField::mouseUp (const juce::MouseEvent&)
{
    // Arrow clicks never set dragging, so they end here without opening text entry.
    if (! dragging)
        return;
    attachment.endGesture();
    dragging = false;
    // A press released without moving opens text entry.
    if (! dragMoved)
        openTextEntry();
}

void NumberField::mouseDoubleClick (const juce::MouseEvent&)
{
    if (editor == nullptr)
        openTextEntry();
}

void NumberField::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (editor != nullptr || locked)
        return;
    // Only the direction of the wheel counts: one step per event, however far it turned.
    if (wheel.deltaY > 0.0f)
        step (+1);
    else if (wheel.deltaY < 0.0f)
        step (-1);
}

bool NumberField::keyPressed (const juce::KeyPress& key)
{
    if (editor != nullptr || locked)
        return false;
    const auto mods = key.getModifiers();
    // With Shift, Ctrl or Alt held, the key is left unhandled so shortcuts reach other components.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;
    if (key.getKeyCode() == juce::KeyPress::upKey)
        step (+1);
    else if (key.getKeyCode() == juce::KeyPress::downKey)
        step (-1);
    else if (key.getKeyCode() == juce::KeyPress::returnKey || key.getKeyCode() == juce::KeyPress::spaceKey)
        openTextEntry();
    else
        return false;
    return true;
}

void NumberField::resized()
{
    // Keeps an open text entry matched to the field's new size.
    if (editor != nullptr)
        editor->setBounds (textEntryBounds());
}

void NumberField::textEditorReturnKeyPressed (juce::TextEditor&)
{
    commitTextEntry (true);
}

void NumberField::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    commitTextEntry (false);
}

void NumberField::textEditorFocusLost (juce::TextEditor&)
{
    // Losing focus keeps what was typed, like Return.
    commitTextEntry (true);
}

void NumberField::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const float w = bounds.getWidth(), h = bounds.getHeight();
    g.setColour (locked ? Palette::panel : Palette::field);
    g.fillRoundedRectangle (bounds, 8.0f);

    if (editor == nullptr)
    {
        // The amber outline appears only while the field itself has focus and no text entry is
        // open.
        if (hasKeyboardFocus (true))
        {
            g.setColour (Palette::atAlpha (Palette::amber, 0.6f));
            g.drawRoundedRectangle (bounds.reduced (0.75f), 8.0f, 1.0f);
        }
        g.setColour (locked ? Palette::muted : Palette::ink);
        g.setFont (juce::Font (14.0f));
        // The value text fills from 10 px in to 22 px short of the right edge, clear of the
        // arrows.
        g.drawText (valueText(),
                    juce::Rectangle<float> (10.0f, 0.0f, juce::jmax (0.0f, juce::jmax (0.0f, w - 22.0f) - 10.0f), h),
                    juce::Justification::centred, true);
    }

    g.setColour (Palette::atAlpha (Palette::muted, locked ? 0.3f : 0.7f));
    for (const bool up : {true, false})
    {
        const auto c = arrowZone (up).getCentre();
        // Each triangle is 7 px wide and about 4.5 px tall, centred in its half of the arrow
        // column, tip pointing up or down.
        const float tipY = up ? c.y - 2.5f : c.y + 2.5f;
        const float baseY = up ? c.y + 2.0f : c.y - 2.0f;
        juce::Path arrow;
        arrow.addTriangle (c.x - 3.5f, baseY, c.x + 3.5f, baseY, c.x, tipY);
        g.fillPath (arrow);
    }
}
