/*
 * Drives a NumberField bound to one of OstinelProcessor's parameters by calling its mouse, wheel
 * and key handlers directly, then reads the parameter back in its own units. A GestureCounter
 * listening on the processor counts change gestures as they begin and end. Each test can therefore
 * check that a step or a drag reports exactly one gesture, and that an input with no effect
 * reports none. The fixture sets the parameter first, then builds a fresh field, then clears the
 * counts, so only gestures from the test's own input are counted. Text-entry tests type into the
 * field's editor and then run the message loop, because the key is reported through a posted
 * message.
 */
#include "editor/NumberField.h"
#include "editor/Palette.h"
#include "editor/QuillmereLookAndFeel.h"
#include "editor/WidgetTesting.h"
#include "processor/OstinelProcessor.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostinel::test;

// Counts the change gestures the host would see.
struct GestureCounter : juce::AudioProcessorListener
{
    // Only the two gesture callbacks count anything; value changes and processor changes are
    // ignored.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }

    int begins = 0, ends = 0;
};

// A number field on one of the processor's own parameters.
class NumberFieldTest : public ::testing::Test
{
protected:
    // The counter is registered before any field exists, so it sees every gesture from every field
    // that on builds.
    NumberFieldTest() { processor.addListener (&gestures); }
    ~NumberFieldTest() override
    {
        // The field is destroyed while the counter is still registered; the listener is removed
        // only after that, so it stays attached for as long as a field exists.
        field.reset();
        processor.removeListener (&gestures);
    }

    NumberField& on (const char* id, float plainValue, int width = 90, int height = 30)
    {
        // The pointer from getParameter is dereferenced unchecked, so id must name one of the
        // processor's parameters.
        auto& parameter = *processor.parameters.getParameter (id);
        // The value is set through its normalised 0..1 form before the field is built, so the new
        // field starts out showing it.
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
        // Assigning to field destroys any earlier field, so each call starts with a closed entry
        // and fresh drag state.
        field = std::make_unique<NumberField> (parameter, nullptr);
        field->setSize (width, height);
        field->setVisible (true);
        // The counts are cleared last, so only input given after on returns is counted.
        gestures = {};
        return *field;
    }

    float valueOf (const char* id) const
    {
        auto& parameter = *processor.parameters.getParameter (id);
        // The normalised value is converted back to plain units, so the tests can compare it with
        // numbers like 120 bpm.
        return parameter.convertFrom0to1 (parameter.getValue());
    }

    // Sends a press at at, then one drag and a release at releaseAt, and passes the press point
    // along with both later events. Whether the field sees a click or a drag depends on the
    // distance between the two points.
    void click (juce::Point<float> at, juce::Point<float> releaseAt, juce::ModifierKeys mods = {})
    {
        field->mouseDown (mouseAt (*field, at, mods));
        field->mouseDrag (mouseAt (*field, releaseAt, mods, at));
        field->mouseUp (mouseAt (*field, releaseAt, mods, at));
    }

    // Types into the open entry and presses a key on it; the entry reports the key through a
    // posted message.
    void typeAndPress (const juce::String& text, int keyCode)
    {
        // ASSERT_NE returns only from this helper, not from the calling test, which carries on
        // after a failure here.
        auto* entry = field->getTextEntry();
        ASSERT_NE (entry, nullptr);
        entry->setText (text);
        entry->keyPressed (juce::KeyPress (keyCode));
        // Runs the message loop for 20 ms so the posted key report is handled before the caller
        // checks the result.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    QuillmereLookAndFeel look;
    OstinelProcessor processor;
    GestureCounter gestures;
    std::unique_ptr<NumberField> field;
};

TEST_F (NumberFieldTest, AStepIsOneForWholeNumbersAndTheIntervalOtherwiseEachAsOneGesture)
{
    struct Case
    {
        const char* id;
        float from;
        int direction;
        float to;
    };
    // Each case gives a start value, a direction and the expected end value. octave and inversion
    // step by one and tempo by 0.1. Starting at an end of the range (inversion 3 going up, tempo
    // 40 going down, channel 16 going up) leaves the value where it was.
    const Case cases[] = {
        {"inversion", 3.0f, +1, 3.0f}, {"inversion", 0.0f, -1, -1.0f}, {"octave", 3.0f, +1, 4.0f},
        {"tempo", 120.0f, +1, 120.1f}, {"tempo", 40.0f, -1, 40.0f},    {"channel", 16.0f, +1, 16.0f},
    };
    for (const auto& c : cases)
    {
        // step is called on the field that on returns, so every case gets a new field and zeroed
        // counts.
        on (c.id, c.from).step (c.direction);
        EXPECT_NEAR (valueOf (c.id), c.to, 1.0e-3f) << c.id << " from " << c.from;
        // getValue is the field's own view of the value; it must match the parameter after the
        // step.
        EXPECT_NEAR (field->getValue(), c.to, 1.0e-3f) << "the attachment reports back";
        // At an end nothing changes, so the host sees no gesture either.
        const int expectedGestures = c.to != c.from ? 1 : 0;
        EXPECT_EQ (gestures.begins, expectedGestures);
        EXPECT_EQ (gestures.ends, expectedGestures);
    }
}

TEST_F (NumberFieldTest, ArrowsWheelAndKeysStep)
{
    auto& f = on ("octave", 4.0f, 90, 30);
    // In the 90 by 30 field, x 80 lies in the arrow column at the right edge, and y 3 is in its
    // upper half, so this press hits the up arrow.
    f.mouseDown (mouseAt (f, {80.0f, 3.0f}));
    f.mouseUp (mouseAt (f, {80.0f, 3.0f}));
    EXPECT_EQ (valueOf ("octave"), 5.0f) << "up arrow";
    // y 15 is exactly half of 30, and the expectation puts that row in the down arrow, so the
    // boundary belongs to the lower half.
    f.mouseDown (mouseAt (f, {70.0f, 15.0f}));
    f.mouseUp (mouseAt (f, {70.0f, 15.0f}));
    EXPECT_EQ (valueOf ("octave"), 4.0f) << "exactly half way down the column is the down arrow";
    EXPECT_EQ (f.getTextEntry(), nullptr) << "an arrow opens no entry";

    // A wheel delta of 0.2 steps once, just as an arrow does; the sign of the delta picks the
    // direction.
    f.mouseWheelMove (mouseAt (f, {30.0f, 15.0f}), {0.0f, 0.2f, false, false, false});
    EXPECT_EQ (valueOf ("octave"), 5.0f);
    f.mouseWheelMove (mouseAt (f, {30.0f, 15.0f}), {0.0f, -0.2f, false, false, false});
    EXPECT_EQ (valueOf ("octave"), 4.0f);

    EXPECT_TRUE (f.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (valueOf ("octave"), 5.0f);
    EXPECT_TRUE (f.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    // The up key with shift held is not handled and returns false, and so is a letter; neither
    // changes the value.
    EXPECT_FALSE (f.keyPressed (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (f.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (valueOf ("octave"), 4.0f);
}

TEST_F (NumberFieldTest, DraggingCoversTheRangeInTwoHundredPixelsOrTwoThousandWithShift)
{
    on ("octave", 0.0f);
    // A drag 200 pixels upward, from y 250 to y 50, takes octave from 0 to 8 within one gesture
    // and opens no entry.
    click ({30.0f, 250.0f}, {30.0f, 50.0f});
    EXPECT_EQ (valueOf ("octave"), 8.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (field->getTextEntry(), nullptr);

    on ("octave", 0.0f);
    // With shift held, the same 200 pixels moves a tenth as far, and the result snaps to a whole
    // octave, giving 1.
    click ({30.0f, 250.0f}, {30.0f, 50.0f}, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (valueOf ("octave"), 1.0f) << "a tenth of the range, snapped";

    on ("tempo", 120.0f);
    // Here tempo moves one bpm per pixel, and downward movement lowers it: 37 pixels down takes
    // 120 to 83.
    click ({30.0f, 15.0f}, {30.0f, 15.0f + 37.0f});
    EXPECT_NEAR (valueOf ("tempo"), 120.0f - 37.0f, 1.0e-3f) << "downwards lowers it";
}

TEST_F (NumberFieldTest, AClickWithinTwoPixelsOpensTheEntryAndThreePixelsIsADrag)
{
    on ("tempo", 120.0f);
    // A move of 2 pixels between press and release still counts as a click. It opens the entry
    // showing the formatted value and leaves the value itself alone.
    click ({30.0f, 15.0f}, {30.0f, 13.0f});
    ASSERT_NE (field->getTextEntry(), nullptr);
    EXPECT_EQ (field->getTextEntry()->getText(), "120 bpm");
    // For the 90 by 30 field the entry sits at (4, 3) and is 60 pixels wide and 24 pixels high.
    EXPECT_EQ (field->getTextEntry()->getBounds(), juce::Rectangle<int> (4, 3, 90 - 22 - 8, 24));
    EXPECT_EQ (valueOf ("tempo"), 120.0f);

    on ("tempo", 120.0f);
    // A move of 3 pixels counts as a drag, so no entry opens and tempo rises by 3, one bpm per
    // pixel as in the drag test.
    click ({30.0f, 15.0f}, {30.0f, 12.0f});
    EXPECT_EQ (field->getTextEntry(), nullptr);
    EXPECT_NEAR (valueOf ("tempo"), 123.0f, 1.0e-3f);
}

TEST_F (NumberFieldTest, TypedTextSetsTheValueOnlyWhenItIsANumber)
{
    struct Case
    {
        const char* id;
        float from;
        const char* typed;
        float to;
    };
    // The cases show the rules for typed text. Blanks are trimmed and a leading number is read
    // even with a unit after it. Text that is empty, blank, starts with letters, or is only a sign
    // or a dot leaves the value as it was. Numbers outside the range are clamped, so 300 becomes
    // 240 and -10 becomes -3, and a leading plus is accepted.
    const Case cases[] = {
        {"tempo", 120.0f, "95.5", 95.5f},    {"tempo", 120.0f, "  90 bpm ", 90.0f}, {"tempo", 120.0f, "300", 240.0f},
        {"tempo", 120.0f, "abc", 120.0f},    {"tempo", 120.0f, "", 120.0f},         {"tempo", 120.0f, "   ", 120.0f},
        {"tempo", 120.0f, "bpm 90", 120.0f}, {"inversion", 0.0f, "-10", -3.0f},     {"inversion", 1.0f, "-", 1.0f},
        {"octave", 3.0f, ".", 3.0f},         {"channel", 4.0f, "+9", 9.0f},
    };
    for (const auto& c : cases)
    {
        // Each case opens the entry on a fresh field, and Return closes it whether or not the text
        // was valid.
        on (c.id, c.from).openTextEntry();
        typeAndPress (c.typed, juce::KeyPress::returnKey);
        EXPECT_EQ (field->getTextEntry(), nullptr) << c.typed;
        EXPECT_NEAR (valueOf (c.id), c.to, 1.0e-3f) << c.id << " '" << c.typed << "'";
    }
}

TEST_F (NumberFieldTest, EscapeClosesTheEntryUnchangedAndLosingFocusApplies)
{
    on ("tempo", 120.0f).openTextEntry();
    // Escape closes the entry and the typed 60 is not applied.
    typeAndPress ("60", juce::KeyPress::escapeKey);
    EXPECT_EQ (field->getTextEntry(), nullptr);
    EXPECT_EQ (valueOf ("tempo"), 120.0f);

    field->openTextEntry();
    field->getTextEntry()->setText ("60");
    // Calling the focus-lost handler directly applies the typed text as Return would, within a
    // single gesture.
    field->textEditorFocusLost (*field->getTextEntry());
    EXPECT_EQ (field->getTextEntry(), nullptr);
    EXPECT_EQ (valueOf ("tempo"), 60.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}

TEST_F (NumberFieldTest, ReturnSpaceAndADoubleClickOpenTheEntry)
{
    on ("octave", 3.0f);
    for (const int key : {(int)juce::KeyPress::returnKey, (int)juce::KeyPress::spaceKey})
    {
        EXPECT_TRUE (field->keyPressed (juce::KeyPress (key)));
        ASSERT_NE (field->getTextEntry(), nullptr);
        // The entry is committed with false before the next key is tried, so each key meets a
        // closed entry and must open it itself.
        field->commitTextEntry (false);
    }
    field->mouseDoubleClick (mouseAt (*field, {30.0f, 15.0f}));
    EXPECT_NE (field->getTextEntry(), nullptr);
}

TEST_F (NumberFieldTest, WithTheEntryOpenTheFieldIgnoresWheelKeysAndPressesAndDrawsNoText)
{
    auto& f = on ("octave", 3.0f);
    f.openTextEntry();
    f.mouseWheelMove (mouseAt (f, {30.0f, 15.0f}), {0.0f, 0.5f, false, false, false});
    EXPECT_FALSE (f.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    // A press on the up arrow while the entry is open leaves the value at 3, as the wheel and the
    // key before it did.
    f.mouseDown (mouseAt (f, {80.0f, 3.0f}));
    EXPECT_EQ (valueOf ("octave"), 3.0f);

    juce::Image image (juce::Image::ARGB, 90, 30, true);
    juce::Graphics g (image);
    f.paint (g);
    // Every pixel across the middle row from x 12 to 57 is the field colour, so no value text is
    // drawn under the open entry.
    for (int x = 12; x < 58; ++x)
        ASSERT_TRUE (coloursNear (image.getPixelAt (x, 15), Palette::field)) << x;
}

TEST_F (NumberFieldTest, ALockedFieldIsDimmedAndTakesNoWheelKeysOrEntry)
{
    auto& f = on ("tempo", 120.0f);
    f.locked = true;
    f.mouseWheelMove (mouseAt (f, {30.0f, 15.0f}), {0.0f, 0.5f, false, false, false});
    EXPECT_FALSE (f.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    // On a locked field openTextEntry opens nothing, and getTextEntry stays null.
    f.openTextEntry();
    EXPECT_EQ (f.getTextEntry(), nullptr);
    EXPECT_EQ (valueOf ("tempo"), 120.0f);

    const auto image = render (f, Palette::background);
    saveSnapshot (image, "number-field-locked");
    // The pixel at (6, 4) is expected to match the panel colour, which is how the dimming shows in
    // the picture.
    EXPECT_TRUE (coloursNear (image.getPixelAt (6, 4), Palette::panel));
}

TEST_F (NumberFieldTest, DrawsTheValueAndArrowsInPlaceAtSeveralSizes)
{
    for (const auto size : {juce::Point<int> (90, 30), juce::Point<int> (64, 24), juce::Point<int> (140, 40)})
    {
        auto& f = on ("tempo", 128.5f, size.x, size.y);
        const auto image = render (f, Palette::background);
        saveSnapshot (image, "number-field-" + juce::String (size.x) + "x" + juce::String (size.y));
        // Near the top centre the fill is the field colour, while the corner pixel at (1, 1) is
        // still the background colour, left uncovered by the rounded corner.
        EXPECT_TRUE (coloursNear (image.getPixelAt (size.x / 2, 2), Palette::field));
        EXPECT_TRUE (coloursNear (image.getPixelAt (1, 1), Palette::background, 12)) << "rounded corner";
        // At every size the arrows are centred 11 pixels in from the right edge, at a quarter and
        // at three quarters of the height, in muted at 0.7 alpha over the field.
        const float cx = (float)size.x - 11.0f;
        const auto arrow = over (Palette::atAlpha (Palette::muted, 0.7f), Palette::field);
        EXPECT_TRUE (coloursNear (image.getPixelAt ((int)cx, (int)((float)size.y * 0.25f)), arrow, 12));
        EXPECT_TRUE (coloursNear (image.getPixelAt ((int)cx, (int)((float)size.y * 0.75f)), arrow, 12));
        // The value text is looked for between x 10 and a point 32 pixels short of the right edge,
        // and its ink must be centred in that strip to within 3 pixels. For the 90-wide field that
        // centre is 10 + 58 / 2 = 39.
        const auto text = inkColumns (image, {10, 0, size.x - 32, size.y}, Palette::field);
        EXPECT_FALSE (text.isEmpty()) << "value text drawn";
        EXPECT_NEAR ((float)(text.getStart() + text.getEnd()) / 2.0f, 10.0f + (float)(size.x - 32) / 2.0f, 3.0f)
            << "centred between the left inset and the arrows";
    }
}
} // namespace
