// Hovering the pattern in the editor window explains each word by how it will be read, with the
// processor's settings (C3 major): words only, so nothing in a comment, and nothing for the
// numbers and letters that a modifier or a function word reads as its own, which are no degrees.

#include "EditorFixture.h"
#include "editor/WidgetTesting.h"

namespace
{
using namespace ostinel::test;

class HoverExplanationTest : public EditorFixture
{
protected:
    // The tooltip over the character at `offset` of the first place the text holds `place`.
    juce::String hoverOver (const juce::String& place, int offset)
    {
        auto& patternEditor = editor->patternEditor;
        const auto index = patternEditor.getText().indexOf (place) + offset;
        auto& code = *patternEditor.editor;
        const auto centre = code.getCharacterBounds ({patternEditor.document, index}).getCentre();
        code.mouseMove (mouseAt (code, centre.toFloat()));
        return code.getTooltip();
    }
};

TEST_F (HoverExplanationTest, ExplainsWordsButNotCommentsOrTheNumbersOfModifiers)
{
    type ("x:0.3 c3'maj%ud8 bd(3,8) x.5 x*2 x@2 x!3 x?0.5 x^100 [0 2]/2\r\n"
          "every(4, rev, 2) transpose(-2, 4) // a hit on 2");
    ASSERT_EQ (processor->compileSnapshot().errorPosition, -1);

    const struct
    {
        const char* place;
        int offset;
        const char* explanation;
    } cases[] = {
        {"x:0.3", 0, "x: a hit on the key, C3"},
        {"x:0.3", 2, ""},
        {"x:0.3", 4, ""},
        {"c3'maj%ud8", 1, "c3'maj: a chord, C3 E3 G3"},
        {"c3'maj%ud8", 7, ""},
        {"c3'maj%ud8", 9, ""},
        {"bd(3,8)", 0, "bd: a kick on C1, never transposed"},
        {"bd(3,8)", 3, ""},
        {"bd(3,8)", 5, ""},
        // The level mark takes no number: the 5 is a step of its own.
        {"x.5", 2, "5: degree 5, which is A3 here, counted from C3 major"},
        {"x*2", 2, ""},
        {"x@2", 2, ""},
        {"x!3", 2, ""},
        {"x?0.5", 2, ""},
        {"x?0.5", 4, ""},
        {"x^100", 3, ""},
        {"[0 2]/2", 1, "0: degree 0, which is C3 here, counted from C3 major"},
        {"[0 2]/2", 6, ""},
        {"every(4, rev, 2)", 0, "every: do something to it every nth cycle"},
        {"every(4, rev, 2)", 6, ""},
        {"every(4, rev, 2)", 10, "rev: the same cycle, backwards"},
        {"every(4, rev, 2)", 14, "2: degree 2, which is E3 here, counted from C3 major"},
        {"transpose(-2, 4)", 10, ""},
        {"transpose(-2, 4)", 11, ""},
        {"transpose(-2, 4)", 14, "4: degree 4, which is G3 here, counted from C3 major"},
        {"// a hit on 2", 5, ""},
        {"// a hit on 2", 12, ""},
    };
    for (const auto& c : cases)
    {
        hoverOver ("x", 0); // a tooltip of its own to replace
        EXPECT_EQ (hoverOver (c.place, c.offset), juce::String (c.explanation)) << c.place << " at " << c.offset;
    }
}
} // namespace
