/*
 * Property checks for changed results of mutate. expectSoundMutations sweeps texts, both anchor
 * settings, seeds and intents, and passes each changed result to expectChangedPieceAccepted. That
 * function checks that the result compiles both ways and keeps its comments and lines (through
 * expectSameLines). It also checks that exactly one piece changed and that this piece passes every
 * check against the piece it came from.
 */
#pragma once

#include "language/Compiler.h"
#include "language/Outline.h"
#include "mutation/Mutate.h"
#include "mutation/MutateAcceptance.h"
#include "mutation/MutateIntent.h"
#include "mutation/MutateProgram.h"
#include "mutation/TokenReader.h"
#include "mutation/WordLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A changed program keeps its lines: as many, and every line that holds neither a definition
// nor main-pattern code (comments, blank lines) byte for byte where it was.
inline void expectSameLines (const std::string& program, const std::string& result)
{
    using namespace quillmere;

    // Splits at each newline and keeps what follows the last one, so "a\n" gives two lines, the
    // second empty.
    const auto linesOf = [] (std::string_view text)
    {
        std::vector<std::string_view> lines;
        for (size_t start = 0;;)
        {
            const size_t feed = text.find ('\n', start);
            lines.push_back (text.substr (start, feed == std::string_view::npos ? std::string_view::npos : feed - start));
            if (feed == std::string_view::npos)
                return lines;
            start = feed + 1;
        }
    };
    // Counts the newlines before an offset in the original program, which is the index of that
    // offset's line in linesOf's numbering.
    const auto lineAt = [&program] (size_t offset) { return size_t (std::count (program.begin(), program.begin() + long (offset), '\n')); };

    const auto before = linesOf (program);
    const auto after = linesOf (result);
    // The per-line comparison below pairs lines by index, so a changed count ends the check here.
    ASSERT_EQ (before.size(), after.size()) << program << " -> " << result;

    // Marked lines may differ; every unmarked line must match byte for byte.
    std::vector<bool> holdsCode (before.size(), false);
    // Each main-code range marks only the line where it starts.
    for (const auto& code : splitProgram (program).mainCode)
        holdsCode[lineAt (code.start)] = true;
    // A definition is marked by the line of its name.
    for (const auto& definition : scanLines (program).definitions)
        holdsCode[lineAt (definition.nameStart)] = true;
    for (size_t k = 0; k < before.size(); ++k)
        if (! holdsCode[k])
            EXPECT_EQ (before[k], after[k]) << "line " << k << " of " << program << " -> " << result;
}

// What every changed result of `mutate` must be: a program that compiles, keeps its comments
// and definitions, and whose one changed piece passes every check against the piece it came from.
inline void expectChangedPieceAccepted (const std::string& program, const std::string& result,
                                        const quillmere::MutateOptions& options)
{
    using namespace quillmere;

    // Compiled both with wordLanes and with the caller's parse options, which can refuse words
    // that wordLanes accepts.
    EXPECT_TRUE (compile (result, wordLanes()).ok) << result;
    EXPECT_TRUE (compile (result, options.parseOptions).ok) << result;

    // Comments are compared as an ordered list, so one that moved, changed or vanished fails.
    const auto commentsOf = [] (std::string_view text)
    {
        std::vector<std::string> comments;
        for (const auto& range : scanLines (text).comments)
            comments.emplace_back (text.substr (range.start, range.end - range.start));
        return comments;
    };
    EXPECT_EQ (commentsOf (program), commentsOf (result)) << result;
    expectSameLines (program, result);

    // Pieces are paired by index, so the program and the result must split into as many pieces.
    const auto before = mutablePieces (program, options.protectedNames);
    const auto after = mutablePieces (result, options.protectedNames);
    ASSERT_EQ (before.size(), after.size()) << result;
    // The anchor is split the same way, so each changed piece is checked against the anchor piece
    // of the same name and kind.
    const auto anchorPieces = mutablePieces (options.anchor, options.protectedNames);

    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ (before[i].name, after[i].name);
        if (before[i].text == after[i].text)
            continue;
        ++changed;

        MutateOptions pieceOptions = options;
        // Cleared first, so a piece with no counterpart in the anchor is checked with no anchor.
        pieceOptions.anchor.clear();
        if (! options.anchor.empty())
            for (const auto& anchorPiece : anchorPieces)
                if (anchorPiece.isMain == before[i].isMain && anchorPiece.name == before[i].name)
                    pieceOptions.anchor = anchorPiece.text;

        const auto compiled = compile (before[i].text, wordLanes());
        RenderScratch scratch;
        const MutateReference reference (before[i].text, compiled.pattern, pieceOptions, scratch);
        EXPECT_EQ (firstFailedCheck (readTokens (after[i].text), after[i].text, reference), MutateCheck::passed)
            << program << " -> " << result;
    }
    // Exactly one piece may differ; a result whose text changed outside every piece counts zero
    // and fails.
    EXPECT_EQ (changed, 1) << program << " -> " << result;
}

// Mutates each text by every intent over `seeds` seeds, alone and anchored to itself as evolve
// does; returns how many results changed.
inline int expectSoundMutations (const std::vector<std::string>& texts, const quillmere::MutateOptions& options,
                                 uint32_t seeds)
{
    int changed = 0;
    for (const auto& text : texts)
        for (const bool anchored : {false, true})
        {
            auto runOptions = options;
            // The anchored pass uses each text as its own anchor.
            runOptions.anchor = anchored ? text : std::string();
            for (uint32_t seed = 0; seed < seeds; ++seed)
                for (int intent = 0; intent < quillmere::intentCount; ++intent)
                {
                    // Seeds run 0, 7919, 15838 and so on instead of consecutive values.
                    const auto result = quillmere::mutate (text, seed * 7919u, intent, runOptions);
                    if (result == text)
                        continue;
                    ++changed;
                    expectChangedPieceAccepted (text, result, runOptions);
                    // HasFailure covers the whole test, so after any earlier failure this returns
                    // at the first changed result and the count is partial.
                    if (::testing::Test::HasFailure())
                        return changed;
                }
        }
    return changed;
}
