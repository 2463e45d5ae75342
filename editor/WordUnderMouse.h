#pragma once

#include <juce_core/juce_core.h>

// The word that a hover over the character at `index` of the pattern text explains: the run of
// letters, digits, "#", "'", "+" and "-" around it. It is "" where there is nothing to explain
// as a word: on a sign or a blank, inside a "//" comment, and on what a modifier or a function
// word reads as its own number or letters (the 0.3 of x:0.3, the ud8 of c3'maj%ud8, the 3,8 of
// x(3,8), the 4 of every(4, rev, a)), which are no degrees.
juce::String wordUnderMouse (const juce::String& text, int index);
