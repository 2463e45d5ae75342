/*
 * Checks the editor window's layout to the pixel: each test builds a processor and editor through
 * EditorFixture, drives them by setting choice parameters, typing pattern text and calling the
 * timer callbacks, then compares child bounds with exact rectangles. The default size is compared
 * with the smallest and largest sizes, and the standalone program with a plug-in in a host, where
 * a hint line takes the room of the audition, meter, tone and volume controls. Other checks cover
 * growth of the pattern text, overlap at the smallest size, windows too small for anything, Escape
 * handling and the painted header.
 */
#include "EditorFixture.h"

#include "editor/Palette.h"
#include "editor/WidgetTesting.h"

namespace
{
using namespace ostinel::test;
using Rect = juce::Rectangle<int>;

// One expected rectangle with a label that names it in failure messages; the component may come
// from a unique_ptr field through get(), so it can be null.
struct Placement
{
    const char* what;
    juce::Component* component;
    Rect bounds;
};

// A fatal ASSERT here returns only from this helper, so a null component skips the rest of the
// list while the test itself goes on.
void expectPlacements (std::initializer_list<Placement> placements)
{
    for (const auto& p : placements)
    {
        ASSERT_NE (p.component, nullptr) << p.what;
        EXPECT_EQ (p.component->getBounds(), p.bounds) << p.what;
    }
}

// Builds count lines of "x ~ x ~" joined by newlines with no trailing newline; for example, lines
// (2) gives two lines and one newline, and lines (0) gives an empty string.
juce::String lines (int count)
{
    juce::StringArray text;
    for (int i = 0; i < count; ++i)
        text.add ("x ~ x ~");
    return text.joinIntoString ("\n");
}

class EditorLayoutTest : public EditorFixture
{
};

// Passing Mode::host makes the processor as a VST3 plug-in, so its editor shows the host line and
// hides the controls a host does not need.
class HostedEditorLayoutTest : public EditorFixture
{
protected:
    HostedEditorLayoutTest() : EditorFixture (Mode::host) {}
};

// At 1240 by 640, parts that run to the right edge end at 1218, keeping a 22 px margin on both
// sides (22 + 1196 = 1218). The header lockups leave x 101 to 117 empty, and the host line starts
// just after that gap.
TEST_F (EditorLayoutTest, StandaloneAt1240By640)
{
    auto& e = *editor;
    expectPlacements ({
        {"bypass", &e.bypassToggle, {969, 12, 84, 24}},
        {"audition", &e.auditionToggle, {865, 12, 96, 24}},
        {"meter", &e.levelMeter, {848, 12, 7, 24}},
        {"out light", &e.outLight, {792, 10, 46, 28}},
        {"in light", &e.inLight, {752, 10, 40, 28}},
        {"host line", &e.hostLine, {119, 10, 623, 28}},
        {"key caption", &e.keyLabel, {22, 52, 34, 30}},
        {"root", &e.rootBox, {56, 52, 62, 30}},
        {"octave", e.octaveField.get(), {130, 52, 58, 30}},
        {"scale", &e.scaleBox, {250, 52, 140, 30}},
        {"snap", &e.snapBox, {444, 52, 92, 30}},
        {"voicing", &e.voicingBox, {602, 52, 104, 30}},
        {"inversion", e.inversionField.get(), {718, 52, 58, 30}},
        {"readout", &e.readoutLabel, {794, 52, 424, 30}},
        {"notation panel", &e.notationPanel, {22, 96, 1196, 522}},
        {"preset browser", &e.presetBrowser, {22, 96, 1196, 522}},
        {"verb bar", &e.verbBar, {22, 96, 996, 22}},
        {"pattern editor", &e.patternEditor, {22, 132, 992, 162}},
        {"presets", &e.presetsButton, {1028, 132, 190, 30}},
        {"mutate", &e.mutateButton, {1028, 168, 190, 30}},
        {"help", &e.helpButton, {1028, 204, 40, 30}},
        {"undo", &e.undoButton, {1074, 204, 40, 30}},
        {"clip handle", &e.clipHandle, {1120, 204, 98, 30}},
        {"slots", &e.slotStrip, {1028, 242, 190, 22}},
        {"chain", &e.chainField, {1028, 270, 190, 22}},
        {"status", &e.statusLabel, {26, 294, 1192, 20}},
        {"cycle bar", &e.cycleBar, {22, 322, 1196, 160}},
        {"cycle caption", &e.cycleLabel, {676, 496, 62, 36}},
        {"cycle", &e.cycleBox, {738, 498, 114, 32}},
        {"trigger", &e.triggerBox, {738, 538, 114, 32}},
        {"tempo source", &e.syncBox, {922, 498, 114, 32}},
        {"bpm", e.tempoField.get(), {922, 538, 114, 32}},
        {"tone", &e.toneBox, {922, 578, 114, 32}},
        {"channel", e.channelField.get(), {1106, 498, 112, 32}},
        {"groove", &e.grooveBox, {1106, 578, 112, 32}},
        {"velocity caption", &e.velocityLabel, {22, 496, 106, 18}},
        {"velocity", &e.velocityKnob, {35, 518, 80, 100}},
        {"drift toggle", &e.driftToggle, {351, 496, 84, 18}},
        {"volume", &e.volumeKnob, {565, 518, 80, 100}},
    });
}

// Trigger index 1 is a note-triggered mode; timerCallback is needed for the editor to notice the
// parameter and lay itself out again.
TEST_F (EditorLayoutTest, TheKeyboardTakesItsStripFromTheCycleBarInANoteTriggeredMode)
{
    setChoice ("trigger", 1);
    editor->timerCallback();
    ASSERT_TRUE (editor->keyboard.isVisible());
    // The 160 px bar splits into 98 px for lanes, an 8 px gap and 48 px of keys (322 + 98 + 8 =
    // 428).
    expectPlacements ({
        {"cycle bar", &editor->cycleBar, {22, 322, 1196, 98}},
        {"keyboard", &editor->keyboard, {22, 428, 1196, 48}},
    });
    // 36 key widths share the strip's 1196 px less 2.
    EXPECT_NEAR (editor->keyboard.getKeyWidth(), 1194.0f / 36.0f, 1e-4);

    setChoice ("trigger", 0);
    editor->timerCallback();
    EXPECT_FALSE (editor->keyboard.isVisible());
    EXPECT_EQ (editor->cycleBar.getBounds(), Rect (22, 322, 1196, 160));
}

TEST_F (EditorLayoutTest, TheTextGrowsFromItsSixthLineAndLeavesRoomBelow)
{
    // The text editor and the cycle bar always add up to 322 px, so the bar gives back what the
    // text takes until the bar reaches 84. Each line is 26 px plus one more line: six lines give
    // 26 * 7 = 182, eight give 234, twelve would want 338 but stop at 238.
    const std::tuple<int, int, int> cases[] = {
        // lines, editor height, cycle bar height
        {1, 162, 160}, {5, 162, 160}, {6, 182, 140}, {8, 234, 88}, {12, 238, 84}, {40, 238, 84},
    };
    for (const auto& [count, editorHeight, barHeight] : cases)
    {
        type (lines (count));
        EXPECT_EQ (editor->patternEditor.getHeight(), editorHeight) << count << " lines";
        EXPECT_EQ (editor->cycleBar.getHeight(), barHeight) << count << " lines";
        // The status line sits directly under the pattern editor, which starts at y 132.
        EXPECT_EQ (editor->statusLabel.getY(), 132 + editorHeight) << count << " lines";
    }

    // A tall window lets a long text grow further.
    type (lines (40));
    editor->setSize (2200, 1500);
    // In the tall window the bar's floor is not reached, so 40 lines get the full 26 * 41 = 1066
    // px.
    EXPECT_EQ (editor->patternEditor.getHeight(), 26 * 40 + 26);
}

TEST_F (EditorLayoutTest, StandaloneAtTheSmallestAndLargestSizes)
{
    auto& e = *editor;
    // Parts anchored to the right edge move left by the 100 px the width loses, and the readout
    // shrinks from 424 to 324. The 60 px lost in height comes out of the cycle bar (160 to 100),
    // and the controls below it move up by the same amount.
    e.setSize (1140, 580);
    expectPlacements ({
        {"bypass", &e.bypassToggle, {869, 12, 84, 24}},
        {"audition", &e.auditionToggle, {765, 12, 96, 24}},
        {"host line", &e.hostLine, {119, 10, 523, 28}},
        {"readout", &e.readoutLabel, {794, 52, 324, 30}},
        {"verb bar", &e.verbBar, {22, 96, 896, 22}},
        {"pattern editor", &e.patternEditor, {22, 132, 892, 162}},
        {"clip handle", &e.clipHandle, {1020, 204, 98, 30}},
        {"cycle bar", &e.cycleBar, {22, 322, 1096, 100}},
        {"cycle", &e.cycleBox, {638, 438, 114, 32}},
        {"groove", &e.grooveBox, {1006, 518, 112, 32}},
        {"velocity", &e.velocityKnob, {27, 458, 80, 100}},
        {"drift toggle", &e.driftToggle, {295, 436, 84, 18}},
    });

    // All 860 px of extra height go to the cycle bar (160 to 1020), and the lower controls move
    // down by 860 (cycle caption 496 to 1356).
    e.setSize (2200, 1500);
    expectPlacements ({
        {"audition", &e.auditionToggle, {1825, 12, 96, 24}},
        {"host line", &e.hostLine, {119, 10, 1583, 28}},
        {"readout", &e.readoutLabel, {794, 52, 1384, 30}},
        {"verb bar", &e.verbBar, {22, 96, 1956, 22}},
        {"pattern editor", &e.patternEditor, {22, 132, 1952, 162}},
        {"presets", &e.presetsButton, {1988, 132, 190, 30}},
        {"cycle bar", &e.cycleBar, {22, 322, 2156, 1020}},
        {"cycle caption", &e.cycleLabel, {1636, 1356, 62, 36}},
        {"groove", &e.grooveBox, {2066, 1438, 112, 32}},
        {"velocity", &e.velocityKnob, {115, 1378, 80, 100}},
        {"notation panel", &e.notationPanel, {22, 96, 2156, 1382}},
    });
}

TEST_F (HostedEditorLayoutTest, InAHostTheHintLineReplacesAuditionMeterToneAndVolume)
{
    auto& e = *editor;
    // A plug-in made for a host gets a non-empty hint line, so the test relies on it.
    ASSERT_TRUE (e.hostHint.line.isNotEmpty());
    for (auto* hidden : std::initializer_list<juce::Component*>{&e.auditionToggle, &e.levelMeter, &e.toneBox,
                                                                &e.toneLabel, &e.volumeKnob, &e.volumeLabel})
        EXPECT_FALSE (hidden->isVisible());

    e.setSize (1140, 580);
    // With audition and meter hidden, the lights and the host line take their room: the host line
    // is 646 px wide here against 523 px in the standalone program at the same size.
    expectPlacements ({
        {"bypass", &e.bypassToggle, {869, 12, 84, 24}},
        {"out light", &e.outLight, {815, 10, 46, 28}},
        {"in light", &e.inLight, {775, 10, 40, 28}},
        {"host line", &e.hostLine, {119, 10, 646, 28}},
        {"velocity caption", &e.velocityLabel, {22, 436, 108, 18}},
        {"velocity", &e.velocityKnob, {36, 458, 80, 100}},
        {"humanise caption", &e.humaniseLabel, {454, 436, 108, 18}},
    });
    // Hidden controls are also given an empty area, not just made invisible.
    EXPECT_TRUE (e.toneBox.getBounds().isEmpty());

    e.setSize (1240, 640);
    EXPECT_EQ (e.hostLine.getBounds(), Rect (119, 10, 746, 28));
    // The velocity knob moves right as the window widens (x 36, then 46, then 142), unlike the
    // fixed x of the standalone layout.
    EXPECT_EQ (e.velocityKnob.getBounds(), Rect (46, 518, 80, 100));

    e.setSize (2200, 1500);
    expectPlacements ({
        {"bypass", &e.bypassToggle, {1929, 12, 84, 24}},
        {"host line", &e.hostLine, {119, 10, 1706, 28}},
        {"velocity", &e.velocityKnob, {142, 1378, 80, 100}},
        {"groove", &e.grooveBox, {2066, 1438, 112, 32}},
    });
}

TEST_F (EditorLayoutTest, TheSnapshotHostVariablePicksTheHintEvenInTheStandaloneProgram)
{
    // The editor is opened again on the same standalone processor, with the variable set only
    // while it is being created.
    close();
    {
        const ScopedEnvironment host ("OSTINEL_SNAPSHOT_HOST", "Reaper");
        openEditor();
    }
    // The hint must not be empty; otherwise the equality checks below would pass with nothing
    // shown.
    const auto reaper = hostHintFor ("Reaper");
    ASSERT_TRUE (reaper.line.isNotEmpty());
    EXPECT_EQ (editor->hostHint.line, reaper.line);
    // The hint's tooltip carries the steps, while its text carries the line.
    EXPECT_EQ (editor->hostLine.getTooltip(), reaper.steps);
    EXPECT_TRUE (coloursNear (editor->hostLine.findColour (juce::Label::textColourId), Palette::ink));
    EXPECT_FALSE (editor->auditionToggle.isVisible());
    // The text after a tick is checked only when OSTINEL_SNAPSHOT_DEVICE is unset; the line,
    // tooltip, colour and hidden audition toggle above are checked in every case.
    if (std::getenv ("OSTINEL_SNAPSHOT_DEVICE") == nullptr)
    {
        editor->timerCallback();
        EXPECT_EQ (editor->hostLine.getText(), reaper.line);
    }
}

// Pairs of visible children that lie over each other.
juce::StringArray overlaps (juce::Component& parent)
{
    juce::StringArray found;
    const auto& children = parent.getChildren();
    // Starting j at i + 1 visits each pair once; hidden children are ignored, and rectangles that
    // only touch at an edge share no area, so they are not reported.
    for (int i = 0; i < children.size(); ++i)
        for (int j = i + 1; j < children.size(); ++j)
        {
            auto* a = children[i];
            auto* b = children[j];
            if (a->isVisible() && b->isVisible() && a->getBounds().intersects (b->getBounds()))
                found.add (a->getBounds().toString() + " over " + b->getBounds().toString());
        }
    return found;
}

// The smallest window, in the program and in a host, with a short or a long text and with or
// without the keyboard: nothing lies over anything else, and the cycle bar keeps room for lanes.
TEST_F (EditorLayoutTest, AtTheSmallestSizeEveryPartKeepsItsPlace)
{
    for (const auto mode : {Mode::standalone, Mode::host})
    {
        // open closes the current editor and makes a new processor and editor in the given mode
        // for each pass.
        open (mode);
        for (const int textLines : {1, 12})
            for (const int trigger : {0, 1})
            {
                type (lines (textLines));
                setChoice ("trigger", trigger);
                editor->timerCallback();
                editor->setSize (1140, 580);
                // After the first pass the window is already 1140 by 580, so setSize alone would
                // not lay it out again; calling resized directly applies the new text and trigger.
                editor->resized();
                const auto what = juce::String (mode == Mode::host ? "host" : "program") + ", " +
                                  juce::String (textLines) + " lines, trigger " + juce::String (trigger);
                EXPECT_TRUE (overlaps (*editor).isEmpty()) << what << ": " << overlaps (*editor).joinIntoString ("; ");

                const auto bar = editor->cycleBar.getBounds();
                if (trigger == 0)
                {
                    // Without the keyboard the bar keeps at least the 84 px floor seen when the
                    // text grows.
                    EXPECT_GE (bar.getHeight(), 84) << what;
                    continue;
                }
                ASSERT_TRUE (editor->keyboard.isVisible()) << what;
                const auto keys = editor->keyboard.getBounds();
                EXPECT_GE (keys.getHeight(), 26) << what << ": keys to play";
                EXPECT_GE (bar.getHeight(), 60) << what << ": lanes to read";
                // With the keyboard, the keys stay 8 px below the lanes as at the default size,
                // and the text editor does not grow past 162 even with 12 lines.
                EXPECT_EQ (keys.getY() - bar.getBottom(), 8) << what;
                EXPECT_EQ (editor->patternEditor.getHeight(), 162) << what;
            }
    }
}

TEST_F (EditorLayoutTest, AWindowTooSmallForThePiecesGivesThemNothingRatherThanLessThanNothing)
{
    // Sizes go down to 0 by 0, where any fixed margin would leave less than nothing.
    for (const auto& size : {Rect (0, 0, 300, 120), Rect (0, 0, 40, 30), Rect (0, 0, 0, 0)})
    {
        editor->setBounds (size);
        for (auto* child : editor->getChildren())
        {
            EXPECT_GE (child->getWidth(), 0) << child->getName() << " at " << size.toString();
            EXPECT_GE (child->getHeight(), 0) << child->getName() << " at " << size.toString();
        }
    }
}

TEST_F (EditorLayoutTest, EscapeClosesTheOpenPanelAndOtherwiseIsPassedOn)
{
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    // With no panel open, Escape is not taken, so a parent or host still gets it.
    EXPECT_FALSE (editor->keyPressed (escape));

    editor->showPresets (true);
    // Shift+Escape is not treated as Escape and leaves the browser open.
    EXPECT_FALSE (
        editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (editor->presetBrowser.isVisible());
    EXPECT_TRUE (editor->keyPressed (escape));
    EXPECT_FALSE (editor->presetBrowser.isVisible());

    // Toggling help with a synchronous notification opens the notation panel before the next line
    // runs.
    editor->helpButton.setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (editor->notationPanel.isVisible());
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (editor->keyPressed (escape));
    EXPECT_FALSE (editor->notationPanel.isVisible());
    // Closing the panel with Escape also turns the help toggle off, so the two stay in step.
    EXPECT_FALSE (editor->helpButton.getToggleState());
}

TEST_F (EditorLayoutTest, TheHeaderPaintsBothLockupsOnTheBackground)
{
    // The image starts white, so a background colour at (5, 5) shows that the editor paints over
    // every pixel there.
    const auto image = render (*editor, juce::Colours::white);
    saveSnapshot (image, "editor-headless-1240x640");

    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 5), Palette::background));
    // The product's lockup sits left in the header, the maker's right, and both draw something.
    EXPECT_FALSE (inkColumns (image, {22, 10, 79, 28}, Palette::background).isEmpty());
    EXPECT_FALSE (inkColumns (image, {1218 - 147, 10, 147, 28}, Palette::background).isEmpty());
    EXPECT_TRUE (inkColumns (image, {101, 10, 16, 28}, Palette::background).isEmpty());
}
} // namespace
