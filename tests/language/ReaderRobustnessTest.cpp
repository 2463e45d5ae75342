/*
 * Fuzzes the notation compiler with random programs and renders whatever compiles, then renders
 * the deepest texts the reader accepts on a thread with a small stack. NotationWriter takes a
 * fixed seed, so every run sees the same 2000 programs. Each program must either fail with a
 * message and an error position inside the text, or render cycles -1 to 2 into one shared
 * EventList with finite events that start within the cycle. The second test runs each render on a
 * pthread with a 512 KiB stack and requires at least one event from each text.
 */
#include "language/Compiler.h"
#include "tools/RenderText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <pthread.h>
#include <random>
#include <string>

namespace quillmere
{
namespace
{

// Writes random notation, mostly well-formed, with some of everything the grammar has.
class NotationWriter
{
public:
    // A fixed seed for mt19937 makes the sequence of programs repeatable, so a failing text
    // printed by the test can be reproduced.
    explicit NotationWriter (uint32_t seed) : random (seed) {}

    // Builds a main sequence at depth 0, sometimes preceded by definitions of a (30%) and b (20%)
    // at depth 1. In 30% of programs one stray token is inserted at a random offset, which may
    // split a word, so many texts are malformed on purpose.
    std::string program()
    {
        std::string text;
        if (chance (0.3))
            text += "a = " + sequence (1) + "\n";
        // The b definition ends in a // comment, so comment handling is part of the fuzzed input.
        if (chance (0.2))
            text += "b = " + sequence (1) + " // b\n";
        text += sequence (0);
        // The bound is size + 1 so the stray token can also land after the last character.
        if (chance (0.3))
            text.insert (below (text.size() + 1), oneOf ({ "]", ")", ",", "(", "*", "<", "_", "0", "|", "x(" }));
        return text;
    }

private:
    // Writes 1 to 4 steps. Each step may get a trailing " _" (10%), and at depth 0 a step is
    // followed by a newline 20% of the time, otherwise by a space.
    std::string sequence (int depth)
    {
        std::string text;
        for (int n = 1 + static_cast<int> (below (4)); n > 0; --n)
            text += step (depth) + (chance (0.1) ? " _" : "") + (depth == 0 && chance (0.2) ? "\n" : " ");
        return text;
    }

    std::string step (int depth)
    {
        std::string text;
        // From depth 4 every step is a plain word, so the recursion through sequence and step
        // always ends.
        const size_t kind = depth >= 4 ? 0 : below (8);
        // Kinds 0 to 2 (3 of 8) give a word, 3 a bracketed sequence, 4 two sequences split by a
        // comma or a bar, and 5 an alternation. 6 and 7 give a function call whose prefix already
        // holds "(" and any leading arguments; the closing ")" is added after the inner sequence.
        if (kind <= 2)
            text = oneOf ({ "x", "c3", "a", "b", "~", "z" });
        else if (kind == 3)
            text = "[" + sequence (depth + 1) + "]";
        else if (kind == 4)
            text = "[" + sequence (depth + 1) + oneOf ({ ",", "|" }) + sequence (depth + 1) + "]";
        else if (kind == 5)
            text = "<" + sequence (depth + 1) + ">";
        else
            text = oneOf ({ "rev(", "every(3, palindrome, ", "off(0.25, ", "off(0.5, rev, ", "ply(3, ",
                            "chunk(4, invert, ", "transpose(-3, ", "iter(3, ", "palindrome(", "swing(0.5, ",
                            "accel(2, ", "ramp(10, 127, ", "cc(7, ", "channel(2, ", "invert(" })
                   + sequence (depth + 1) + ")";
        // Modifiers repeat while the 0.35 draw succeeds, so a step has none 65% of the time and
        // two or more about 12% of the time.
        while (chance (0.35))
            text += oneOf ({ "*2", "*3.5", "*.5", "/3", "!", "!3", "?", "?0.3", "^", "^.", "^100", ".", ":2", "&",
                             "@2", "(3,8)", "(5,8,2)", "%ud8", "%s", "%w4" });
        return text;
    }

    // Returns true with probability p: never for p of 0, always for p of 1 or more.
    bool chance (double p) { return std::uniform_real_distribution<double> (0.0, 1.0) (random) < p; }
    // Uniform over 0 to n - 1 inclusive. Every caller here passes n of at least 1.
    size_t below (size_t n) { return std::uniform_int_distribution<size_t> (0, n - 1) (random); }
    // Picks one entry uniformly and copies it into a std::string.
    std::string oneOf (std::initializer_list<const char*> choices) { return *(choices.begin() + below (choices.size())); }

    std::mt19937 random;
};

// Whatever the text, compile either fails inside it with a message or gives a pattern
// whose cycles hold finite events that start inside the cycle.
TEST (ReaderRobustness, RandomProgramsCompileOrFailCleanly)
{
    NotationWriter writer (20261213);
    const auto options = ostinel::tools::letterOptions();
    // A capacity of 1024 is shared by every program and cycle; it is cleared before each render.
    EventList events (1024);
    int compiled = 0;

    for (int i = 0; i < 2000; ++i)
    {
        const std::string text = writer.program();
        const auto result = compile (text, options);
        if (! result.ok)
        {
            // The position may equal the text's size, for an error found at the end of input.
            EXPECT_LE (result.errorPosition, text.size()) << text;
            EXPECT_FALSE (result.message.empty()) << text;
            continue;
        }
        ++compiled;
        // Cycle -1 is included so negative cycle numbers go through every node as well.
        for (int64_t cycle = -1; cycle < 3; ++cycle)
        {
            events.clear();
            result.pattern.render (cycle, events);
            for (size_t e = 0; e < events.count; ++e)
            {
                const auto& event = events[e];
                // Wrapping nodes may leave a start a rounding error below zero.
                EXPECT_TRUE (event.start >= -1e-9 && event.start < 1.0) << text << " starts at " << event.start;
                EXPECT_TRUE (std::isfinite (event.length) && std::isfinite (event.level) && std::isfinite (event.gate))
                    << text;
            }
        }
    }
    // At least a quarter of the 2000 programs must compile, so the renderer checks run on many
    // trees and not only the error path.
    EXPECT_GT (compiled, 500);
}

// Concatenates piece the given number of times; a count of 0 or less gives an empty string.
std::string repeated (const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Runs `job` on a thread with a stack as small as some hosts give their audio thread.
template <typename Job>
void runOnSmallStack (Job& job)
{
    pthread_attr_t attributes;
    pthread_attr_init (&attributes);
    // 512 * 1024 = 524288 bytes for the thread's stack.
    pthread_attr_setstacksize (&attributes, 512 * 1024);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer pthread_create needs. The
    // job reaches it through the void* argument.
    const auto run = [] (void* j) -> void*
    {
        (*static_cast<Job*> (j))();
        return nullptr;
    };
    ASSERT_EQ (pthread_create (&thread, &attributes, run, &job), 0);
    // Joining before returning keeps job, and everything it captures by reference, alive for the
    // whole run on the thread.
    pthread_join (thread, nullptr);
    pthread_attr_destroy (&attributes);
}

// The deepest trees the reader lets through render on a small stack without overflowing it.
TEST (ReaderRobustness, DeepestTextsRenderOnASmallStack)
{
    // 60 nested rev calls, 120 nested brackets, and a word followed by 126 copies of one modifier
    // character: 127 characters in each of the last two texts.
    const std::string texts[] = {
        repeated ("rev(", 60) + "[x, y]%%%%" + repeated (")", 60),
        repeated ("[", 120) + "x%%%%" + repeated ("]", 120),
        "x" + std::string (126, '?'),
        "x" + std::string (126, '%'),
    };
    for (const auto& text : texts)
    {
        // These texts use default ParseOptions, not the letter options of the random test.
        const auto result = compile (text, ParseOptions());
        ASSERT_TRUE (result.ok) << text << ": " << result.message;
        EventList events (1024);
        // The render captures result and events by reference. This is sound only because
        // runOnSmallStack joins the thread before it returns.
        auto render = [&] { result.pattern.render (0, events); };
        runOnSmallStack (render);
        EXPECT_GT (events.count, 0u) << text;
    }
}

} // namespace
} // namespace quillmere
