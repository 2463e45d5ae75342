/*
 * Supplies a fixed table of rows that document the notation written inside patterns. Each row
 * holds three strings: the written form, what it does in plain words, and an example pattern that
 * uses it. Several rows mark a per-step override of a global control with "whatever the knob
 * says".
 */
#include "editor/WordNotationRows.h"

// Returns a reference to the one shared table rather than a copy, and its const rows cannot be
// changed by any caller.
const std::vector<NotationRow>& wordNotationRows()
{
    // Examples that define names put each definition on its own line, split by \n, because a name
    // is used only on lines below it. The chords example likewise puts its chords line above the
    // degrees that are counted from it.
    static const std::vector<NotationRow> rows{
        {"c3 e3 g3", "a hit on that note (x plays the Key at its octave)", "c3 ~ e3 [g3 c4] ~ x"},
        {"0 2 4 -1", "a degree of the Scale, counted from the key", "0 2 4 7 ~ 4 2 0"},
        {"bd sn hh oh", "a drum, on its General MIDI note", "bd ~ sn [hh hh]"},
        {"a'maj a'm7", "a chord on that note", "c3'maj ~ f3'maj ~ g3'7"},
        {"a'maj7'drop2", "spread that one chord, whatever the knob says", "c3'maj7'close f3'maj7'drop2 g3'7'shell"},
        {"a'maj7'inv2", "turn that one chord over, 1 to 3", "c3'maj7 c3'maj7'inv1 c3'maj7'inv2"},
        {"a+  a-", "an octave up, or down", "c3 c3+ c3 c3-"},
        {"a%  a%d  a%ud8", "spread a chord into a run: up, down, up and down", "c3'maj% ~ f3'maj%ud6 ~"},
        {"a%o a%i a%a", "spread it outside in, inside out, or as an Alberti figure", "c3'maj7%o8 ~ f3'maj7%a8 ~"},
        {"a%p a%w", "the lowest note between every other one, or a step at a time", "c3'maj7%p8 ~ c3'maj7%w8 ~"},
        {"a%r  a%s", "any of its notes at random each step, or one scramble that repeats", "c3'maj7%r8 ~ c3'maj7%s8 ~"},
        {"a^  a.  a^100", "louder, quieter, or an exact velocity", "x^ x. x x^100"},
        {"a:n", "hold it n steps", "c3:2 ~ e3:0.5 x"},
        {"a&", "slide into it from the note before", "c3 g3& ~ e3 c4&"},
        {"[a | b]", "one of them, chosen each cycle", "[x x x x | x ~ x ~]"},
        {"name = ...", "name a pattern, use it below", "A = x ~ x ~\nB = [x x] ~\n<A B>"},
        {"rev(a)", "the same cycle, backwards", "riff = c3 d3 e3 g3\nriff rev(riff)"},
        {"transpose(n, a)", "move it n steps along the Scale", "riff = c3 d3 e3 g3\nriff transpose(2, riff)"},
        {"invert(a)", "turn the line upside down", "riff = c3 e3 g3 e3\nriff invert(riff)"},
        {"iter(n, a)", "start one nth later each cycle", "iter(4, c3 d3 e3 g3)"},
        {"palindrome(a)", "there one cycle, back the next", "palindrome(c3 d3 e3 g3)"},
        {"every(n, f, a)", "do f to it every nth cycle", "every(4, rev, c3 d3 e3 g3)"},
        {"chords = ...", "the harmony degrees are counted from", "chords = 1'm7 4'7 0'maj7 0'maj7\n0 2 4 2"},
        {"off(n, a)", "and again, n of a cycle later", "riff = 0 2 4 2\n[riff, off(0.125, riff)]"},
        {"off(n, f, a)", "the same, changed on the way", "riff = 0 2 4 2\n[riff, off(0.25, rev, riff)]"},
        {"ply(n, a)", "every hit becomes n, inside its own step", "ply(3, bd ~ sn ~)"},
        {"ramp(v1, v2, a)", "fade the velocity across it, so a run swells or dies away", "ramp(30, 120, x*8)"},
        {"swing(n, a)", "swing this part only, whatever the knob says", "[bd ~ sn ~, swing(0.6, hh*8)]"},
        {"accel(n, a)", "speed it up across the span; below 1 slows it down", "accel(3, x*8)"},
        {"chunk(n, f, a)", "do f to a different nth of each cycle", "chunk(4, rev, c3 d3 e3 g3)"},
        {"channel(n, a)", "send it out on MIDI channel n", "[channel(1, c3 e3), channel(10, bd sn)]"},
        {"cc(n, a)", "its levels become controller n, not notes", "[c3 e3 g3 e3, cc(1, ramp(1, 127, x*16))]"},
        {"// note", "a comment to the end of the line", "x ~ x ~   // four on the floor"},
    };
    // The table is built on the first call and lasts until the program ends, so this reference
    // stays valid. C++ runs a function-local static's initialiser only once, even when several
    // threads make the first call at the same time.
    return rows;
}
