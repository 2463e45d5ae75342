/*
 * Checks that a render prints at most 1024 events per cycle and adds a warning line for each cycle
 * that made more. It also checks that printRendered sends events to standard output and warnings
 * to standard error. Captured swaps a stream's buffer for its own lifetime, which lets the second
 * test read what each stream received.
 */
#include "tools/RenderCommandLine.h"
#include "tools/RenderText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>

namespace ostinel::tools
{
namespace
{

// One newline per printed event, so this counts the events that were printed.
size_t linesIn (const std::string& text)
{
    return size_t (std::count (text.begin(), text.end(), '\n'));
}

// A cycle that makes more events than the render holds prints the ones that fit and says so.
TEST (RenderWarnings, SayWhichCyclesMadeMoreEventsThanArePrinted)
{
    struct Case
    {
        const char* text;
        int64_t to;
        size_t lines;
        const char* warnings;
    };
    // The end cycle is exclusive. "<[x*600, x*600] x>" over cycles 0 to 2 prints 1024, then 1 for
    // cycle 1's lone x, then 1024. x*1024 exactly fills the limit and draws no warning.
    const Case cases[] = {
        { "[x*600, x*600]", 1, 1024, "warning cycle 0 makes 1200 events; the first 1024 are printed\n" },
        { "<[x*600, x*600] x>", 3, 1024 + 1 + 1024,
          "warning cycle 0 makes 1200 events; the first 1024 are printed\n"
          "warning cycle 2 makes 1200 events; the first 1024 are printed\n" },
        { "x*1024", 1, 1024, "" },
        { "x y", 2, 4, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto rendered = renderText (c.text, letterOptions(), 0, c.to);
        ASSERT_TRUE (rendered.ok) << rendered.message;
        EXPECT_EQ (linesIn (rendered.lines), c.lines);
        EXPECT_EQ (rendered.warnings, c.warnings);
    }
}

// Captures one standard stream while it lives.
class Captured
{
public:
    // text is declared before previous, so it already exists when previous's initializer hands
    // text's buffer to the stream. The destructor puts the old buffer back.
    explicit Captured (std::ostream& s) : stream (s), previous (s.rdbuf (text.rdbuf())) {}
    ~Captured() { stream.rdbuf (previous); }
    std::string str() const { return text.str(); }

private:
    std::ostream& stream;
    std::ostringstream text;
    std::streambuf* previous;
};

TEST (RenderWarnings, GoToStandardErrorBesideTheEvents)
{
    const auto rendered = renderText ("[x*600, x*600]", letterOptions(), 0, 1);
    // The captures start after renderText, so only printRendered's output is caught. They are
    // destroyed in reverse order of creation.
    const Captured out (std::cout);
    const Captured err (std::cerr);

    // printRendered still returns 0 when it has printed warnings.
    EXPECT_EQ (printRendered (rendered), 0);
    EXPECT_EQ (linesIn (out.str()), 1024u);
    EXPECT_EQ (err.str(), "warning cycle 0 makes 1200 events; the first 1024 are printed\n");
}

} // namespace
} // namespace ostinel::tools
