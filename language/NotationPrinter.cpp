/*
 * Turns one cycle of events back into notation text the reader can take. Each event falls into one
 * of `steps` grid buckets by its start. Buckets are printed in runs of four where the step count
 * allows, so a run holding only a first hit, or hits only on every other step, collapses into
 * fewer, longer steps. Each printed step names its events with level and length modifiers. Lengths
 * are measured against how many grid steps that printed step stands for, which groupText passes
 * down as a step factor.
 */
#include "language/NotationPrinter.h"

#include "language/CycleMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace quillmere
{

namespace
{

// The printed name of an event kept with the event, so its modifiers can be written once the
// printed step it lands in is known.
struct Entry
{
    std::string name;
    Event event;
};

using Bucket = std::vector<Entry>;
using ModifierText = std::function<std::string (const Event&, double stepFactor)>;

// The reader takes velocities above 1 up to 127, factors up to 1, and lengths above 0 up to 64.
constexpr double smallestFactor = 0.001;
constexpr double lowestVelocity = 1.01; // "^1" would read back as a factor
constexpr double shortestLength = 0.01;
constexpr double longestLength = 64.0;
// What each bare '^' multiplies a level by, the same factor the reader applies to a bare '^'.
constexpr double levelMarkFactor = 1.25;

std::string charsOf (const char* first, std::to_chars_result result)
{
    return std::string (first, static_cast<const char*> (result.ptr));
}

// Three significant digits, never in exponent form: the reader only takes digits and a point.
std::string numberText (double value)
{
    // Large enough for any double in fixed form with the few decimals chosen below.
    char buffer[64];

    // Values within rounding of a whole number print without a point: 3.0000000001 gives "3".
    if (std::abs (value - std::round (value)) <= 1e-9)
        return charsOf (buffer, std::to_chars (buffer, buffer + sizeof (buffer), std::lround (value)));

    // With three significant digits, very small or large values switch to exponent form: 0.0000123
    // gives "1.23e-05".
    const std::string general = charsOf (buffer, std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::general, 3));
    if (general.find ('e') == std::string::npos)
        return general;

    // The value is rewritten in fixed form with about three significant digits. 0.0000123 has
    // magnitude -5, so 7 decimals give "0.0000123". 12345.6 has magnitude 4, so 0 decimals give
    // "12346".
    const int magnitude = int (std::floor (std::log10 (std::abs (value))));
    const int decimals = std::max (0, 2 - magnitude);
    return charsOf (buffer, std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed, decimals));
}

// Equal within a millionth, the tolerance used for levels and lengths here.
bool near (double a, double b) { return std::abs (a - b) <= 1e-6; }

// A factor above 1 is written as bare level marks (x 1.25 each) and a factor up to 1,
// because a number above 1 after "^" reads back as a velocity.
std::string factorText (double level)
{
    // A factor of 1 needs no modifier, and 0.5 is written as the reader's halving '.'.
    if (near (level, 1.0))
        return {};
    if (near (level, 0.5))
        return ".";

    std::string text;
    double marked = 1.0;

    // Bare marks are added until they reach the level, so they may overshoot. 1.5 takes two marks
    // (1.5625), leaving 0.96 for a number, which gives "^^^0.96".
    while (marked < level - 1e-6)
    {
        text += '^';
        marked *= levelMarkFactor;
    }

    // The rest is at most about 1, and it is kept from reaching zero because the reader refuses
    // "^0".
    const double rest = std::max (level / marked, smallestFactor);
    if (! near (rest, 1.0))
        text += "^" + numberText (rest);

    return text;
}

std::string velocityText (double level)
{
    // A level of 0.5 gives 63.5, which rounds to 64 and prints as "^64". Velocity 1 is written as
    // 1.01, which still rounds to 1 and reads back as a velocity.
    const double velocity = std::clamp (std::round (level * 127.0), 1.0, 127.0);
    return "^" + numberText (velocity <= 1.0 ? lowestVelocity : velocity);
}

std::string modifierText (const Event& e, double stepFactor, int steps, bool showLengths)
{
    // Absolute levels came from a velocity in the text and relative ones from factors, so each is
    // written back in the form it was read from.
    std::string text = e.levelIsAbsolute ? velocityText (e.level) : factorText (e.level);

    // Lengths are written when asked for, or when the gate shortens or stretches the event.
    if (showLengths || std::abs (e.gate - 1.0) >= 1e-6)
    {
        // The sounding length in grid steps, divided by how many grid steps this printed step
        // stands for. With 16 steps, length 1/16 and gate 0.5 give 0.5 at factor 1. A length of
        // 1/4 printed as one step standing for 4 gives 1, which is written as nothing.
        const double r = e.gate * e.length * double (steps) / std::max (stepFactor, 1e-9);

        if (std::abs (r - 1.0) > 0.001)
        {
            // The value is rounded to hundredths and clamped to the range the reader accepts after
            // ':'.
            const double rounded = std::round (r * 100.0) / 100.0;
            text += ":" + numberText (std::clamp (rounded, shortestLength, longestLength));
        }
    }

    return text;
}

std::string stepText (const Bucket& bucket, double f, const ModifierText& modifiers)
{
    if (bucket.empty())
        return "~";

    // An empty bucket printed "~" above; from here on each event yields its name and modifiers.
    std::vector<std::string> texts;
    for (const auto& entry : bucket)
        texts.push_back (entry.name + modifiers (entry.event, f));

    // Sorted and deduplicated, so events that print alike appear once, in an order that does not
    // depend on the order of the events.
    std::sort (texts.begin(), texts.end());
    texts.erase (std::unique (texts.begin(), texts.end()), texts.end());

    // A bucket whose events all print alike is written as a single step.
    if (texts.size() == 1)
        return texts.front();

    // Different texts in one bucket are layered as a stack.
    std::string stack = "[";
    for (size_t i = 0; i < texts.size(); ++i)
        stack += (i > 0 ? ", " : "") + texts[i];
    return stack + "]";
}

std::string groupText (const std::vector<const Bucket*>& run, double f, const ModifierText& modifiers)
{
    // A single bucket is one printed step at the current factor.
    if (run.size() == 1)
        return stepText (*run.front(), f, modifiers);

    const auto isEmpty = [] (const Bucket* b) { return b->empty(); };

    // A run with nothing in it prints as a single rest.
    if (std::all_of (run.begin(), run.end(), isEmpty))
        return "~";

    // When only the first step sounds, it prints as one step standing for the whole run: x ~ ~ ~
    // becomes x at factor 4.
    if (std::all_of (run.begin() + 1, run.end(), isEmpty))
        return stepText (*run.front(), f * double (run.size()), modifiers);

    // When the count is even and every odd step is empty, the run is printed at half resolution: x
    // ~ y ~ recurses on x y at factor 2.
    bool oddOnesEmpty = run.size() % 2 == 0;
    for (size_t i = 1; oddOnesEmpty && i < run.size(); i += 2)
        oddOnesEmpty = run[i]->empty();

    if (oddOnesEmpty)
    {
        std::vector<const Bucket*> halved;
        for (size_t i = 0; i < run.size(); i += 2)
            halved.push_back (run[i]);
        return groupText (halved, 2.0 * f, modifiers);
    }

    // Otherwise each step is printed in its own place inside brackets.
    std::string text = "[";
    for (size_t i = 0; i < run.size(); ++i)
        text += (i > 0 ? " " : "") + stepText (*run[i], f, modifiers);
    return text + "]";
}

} // namespace

std::string printNotation (const Event* first, const Event* last, int steps, int onlyPitch,
                           const std::function<std::string (const Event&)>& nameOf,
                           bool showLengths)
{
    // With no grid steps there is nothing to print.
    if (steps < 1)
        return {};

    std::vector<Bucket> buckets (static_cast<size_t> (steps));

    for (const Event* e = first; e != last; ++e)
    {
        if (onlyPitch >= 0 && e->pitch != onlyPitch)
            continue;

        // Starts are rounded to the nearest step and wrapped into the cycle. With 16 steps, a
        // start of 0.99 rounds to 16 and lands on step 0.
        const auto index = floorMod (int64_t (std::llround (double (steps) * e->start)), steps);
        buckets[size_t (index)].push_back ({ nameOf ? nameOf (*e) : std::string ("x"), *e });
    }

    const ModifierText modifiers = [steps, showLengths] (const Event& e, double stepFactor)
    { return modifierText (e, stepFactor, steps, showLengths); };

    // Runs of four are used only when there are at least two of them; other step counts are
    // printed one step at a time.
    const int group = (steps % 4 == 0 && steps >= 8) ? 4 : 1;
    std::string text;

    for (int runStart = 0; runStart < steps; runStart += group)
    {
        std::vector<const Bucket*> run;
        for (int i = runStart; i < runStart + group; ++i)
            run.push_back (&buckets[size_t (i)]);

        // Each run begins at factor 1, one grid step per printed step.
        text += (runStart > 0 ? " " : "") + groupText (run, 1.0, modifiers);
    }

    return text;
}

} // namespace quillmere
