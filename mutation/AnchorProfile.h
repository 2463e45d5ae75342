#pragma once

#include "language/Pattern.h"
#include "mutation/MutateOptions.h"
#include "mutation/PatternMeasures.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere
{

// What an anchor text sounds like, so that evolve's candidates keep its sounds, calls,
// density, sounding cycles, downbeats, longest silence, pitch range and melodic outline.
struct AnchorProfile
{
    // Both render into `scratch`.
    AnchorProfile (const MutateOptions& options, RenderScratch& scratch);

    // An empty anchor admits everything.
    bool admits (std::string_view candidateText, const Pattern& candidate, const MutateOptions& options,
                 RenderScratch& scratch) const;

    bool hasAnchor = false;
    std::vector<std::string> fixedWords; // unpitched hit words, each once, in order of first appearance
    std::vector<std::string> callHeads;
    int averageEvents = 0;
    double longestGap = 1.0;
    int downbeats = 0;
    bool steady = true; // no choice group, so downbeats and silences are the same every time
    std::array<bool, measuredCycles> sounding{};
    std::vector<int> degrees;
    int lowDegree = 0;
    int highDegree = 0;
    int reach = 3;
};

// Every hit word of a text in reading order, repeats kept; comments are skipped.
std::vector<std::string> wordsOf (std::string_view text);

// The scale degrees of a text's pitched words in reading order; none without degreeOf.
std::vector<int> degreesOf (std::string_view text, const MutateOptions& options);

// How far two melodic outlines move the same way, sampled at the shorter one's length:
// 1 when every step agrees in direction, -1 when none does; 1 when either has under three notes.
double contourAgreement (const std::vector<int>& a, const std::vector<int>& b);

} // namespace quillmere
