/*
 * Carries out one note operation, kinds 8 to 15, on the pitched words of a token tree. Melody
 * gathers the pitched tokens and caches their degrees before anything moves, so each operation
 * reasons from the starting degrees even after it has rewritten words. Words change only through
 * the options' moveWord callback, and a move that yields an empty or identical word does not
 * count. applyMelodicOp needs both callbacks and enough pitched words for the kind before it
 * dispatches, and each operation reports whether anything changed.
 */
#include "mutation/MelodicOps.h"

#include "mutation/TokenQueries.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace quillmere
{

namespace
{

// Numbered from 8 so each value equals its note intent.
enum MelodicKind
{
    transpose = 8,
    invert,
    retrograde,
    turn,
    sequence,
    smooth,
    ornament,
    harmonise
};

// The fewest pitched words a kind works on. An unknown kind gets SIZE_MAX, so the size check in
// applyMelodicOp refuses it. A sequence needs 4 so that each half holds at least 2 notes.
size_t smallestCount (int kind)
{
    switch (kind)
    {
        case transpose:
        case ornament:
        case harmonise:
            return 1;
        case invert:
        case retrograde:
        case turn:
        case smooth:
            return 2;
        case sequence:
            return 4;
        default:
            return SIZE_MAX;
    }
}

// A move so large that it leaves the int range is as far as an int goes.
int steps (int64_t s)
{
    return static_cast<int> (std::clamp<int64_t> (s, INT_MIN, INT_MAX));
}

class Melody
{
public:
    Melody (TokenList& tree, const MutateOptions& mutateOptions)
        : pitched (collectPitched (tree, mutateOptions)), options (mutateOptions)
    {
        // Degrees are read before any word moves.
        for (const Token* t : pitched)
            degrees.push_back (options.degreeOf (t->word));
    }

    size_t size() const { return pitched.size(); }
    int64_t degree (size_t k) const { return degrees[k]; }
    const std::string& word (size_t k) const { return pitched[k]->word; }
    Token& token (size_t k) { return *pitched[k]; }

    std::string moved (size_t k, int s) const { return options.moveWord (word (k), s); }

    bool move (size_t k, int s)
    {
        if (s == 0)
            return false;
        return setWord (k, moved (k, s));
    }

    // An empty word is moveWord's refusal and an unchanged word is no change; either one leaves
    // the token alone and returns false.
    bool setWord (size_t k, std::string w)
    {
        if (w.empty() || w == word (k))
            return false;
        pitched[k]->word = std::move (w);
        return true;
    }

    // Rewrites the words in a new order; true when any word changed.
    bool reorder (const std::vector<std::string>& words)
    {
        bool changed = false;
        for (size_t k = 0; k < size(); ++k)
            changed = setWord (k, words[k]) || changed;
        return changed;
    }

    std::vector<std::string> words() const
    {
        std::vector<std::string> all;
        for (const Token* t : pitched)
            all.push_back (t->word);
        return all;
    }

private:
    std::vector<Token*> pitched;
    std::vector<int64_t> degrees;
    const MutateOptions& options;
};

Token bracket (std::vector<TokenList> lists, std::string modifier)
{
    Token group;
    group.kind = TokenKind::Group;
    group.children = std::move (lists);
    group.modifier = std::move (modifier);
    return group;
}

// Moves one random run of notes by 1 to 3 steps, all in one direction. Because extra is drawn
// below n - start, the run ends at most at n - 1: for n = 5 and start = 3, extra is 0 or 1.
bool transposeRun (Melody& m, MutationRng& rng)
{
    const size_t n = m.size();
    const size_t start = rng.below (n);
    const size_t extra = rng.below (n - start);
    const int sign = rng.bit() == 1 ? 1 : -1;
    const int size = static_cast<int> (rng.below (3)) + 1;
    bool changed = false;
    for (size_t k = start; k <= start + extra; ++k)
        changed = m.move (k, sign * size) || changed;
    return changed;
}

// Reflects each note around the midpoint of the lowest and highest degrees, reaching lo + hi - d
// by a move of lo + hi - 2d. With lo = 2 and hi = 6, a note at 3 moves 2 steps to 5, and the
// extremes swap.
bool invertAroundMiddle (Melody& m)
{
    int64_t lo = m.degree (0);
    int64_t hi = lo;
    for (size_t k = 1; k < m.size(); ++k)
    {
        lo = std::min (lo, m.degree (k));
        hi = std::max (hi, m.degree (k));
    }
    bool changed = false;
    for (size_t k = 0; k < m.size(); ++k)
        changed = m.move (k, steps (lo + hi - 2 * m.degree (k))) || changed;
    return changed;
}

bool playBackwards (Melody& m)
{
    auto words = m.words();
    std::reverse (words.begin(), words.end());
    return m.reorder (words);
}

bool turnAround (Melody& m, MutationRng& rng)
{
    const size_t n = m.size();
    // r lies in 1..n-1, so no word stays at its own index; n is at least 2 here, so n - 1 is
    // positive. For n = 4 and r = 1, w0 w1 w2 w3 becomes w1 w2 w3 w0.
    const size_t r = rng.below (n - 1) + 1;
    const auto before = m.words();
    std::vector<std::string> after (n);
    for (size_t k = 0; k < n; ++k)
        after[k] = before[(k + r) % n];
    return m.reorder (after);
}

// Overwrites the second half with the first half moved 1 or 2 steps up or down. For n = 5, half is
// 2: notes 2 and 3 become moved copies of notes 0 and 1, and note 4 keeps its word.
bool repeatHigherOrLower (Melody& m, MutationRng& rng)
{
    const int sign = rng.bit() == 1 ? 1 : -1;
    const int size = rng.bit() + 1;
    const size_t half = m.size() / 2;
    bool changed = false;
    for (size_t k = 0; k < half; ++k)
        changed = m.setWord (half + k, m.moved (k, sign * size)) || changed;
    return changed;
}

// Pulls the later note of the widest leap halfway back toward the earlier one. Strict > keeps the
// first of equal leaps, and leaps of 0 or 1 are left alone. From degrees 0 then 5, half is 2, so
// the later note moves down to 3.
bool smoothLargestLeap (Melody& m)
{
    int64_t largest = -1;
    size_t later = 0;
    for (size_t k = 0; k + 1 < m.size(); ++k)
    {
        const int64_t leap = std::llabs (m.degree (k + 1) - m.degree (k));
        if (leap > largest)
        {
            largest = leap;
            later = k + 1;
        }
    }
    if (largest <= 1)
        return false;
    const int64_t half = largest / 2;
    return m.move (later, steps (m.degree (later - 1) < m.degree (later) ? -half : half));
}

// Tries up to n random notes, skipping the last note and any note whose degree equals its
// successor's. The chosen note becomes a group with one child list that holds the note and its
// neighbour one step toward the next note, and the group keeps the old modifier.
bool ornamentOneNote (Melody& m, MutationRng& rng)
{
    const size_t n = m.size();
    for (size_t attempt = 0; attempt < n; ++attempt)
    {
        const size_t k = rng.below (n);
        if (k + 1 >= n || m.degree (k) == m.degree (k + 1))
            continue;
        std::string neighbour = m.moved (k, m.degree (k) < m.degree (k + 1) ? 1 : -1);
        if (neighbour.empty())
            return false;
        Token& t = m.token (k);
        t = bracket ({{makeWord (t.word), makeWord (neighbour)}}, std::move (t.modifier));
        return true;
    }
    return false;
}

// Adds a note 2 or 5 steps up or down. The result is a group of two child lists, the original and
// the harmony, that carries the old modifier.
bool harmoniseOneNote (Melody& m, MutationRng& rng)
{
    const size_t k = rng.below (m.size());
    const int size = rng.bit() == 1 ? 2 : 5;
    const int direction = rng.bit() == 1 ? 1 : -1;
    std::string harmony = m.moved (k, direction * size);
    if (harmony.empty() || harmony == m.word (k))
        return false;
    Token& t = m.token (k);
    t = bracket ({{makeWord (t.word)}, {makeWord (harmony)}}, std::move (t.modifier));
    return true;
}

} // namespace

bool applyMelodicOp (int kind, TokenList& tree, MutationRng& rng, const MutateOptions& options)
{
    if (! options.degreeOf || ! options.moveWord)
        return false;
    Melody m (tree, options);
    if (m.size() == 0 || m.size() < smallestCount (kind))
        return false;

    switch (kind)
    {
        case transpose:
            return transposeRun (m, rng);
        case invert:
            return invertAroundMiddle (m);
        case retrograde:
            return playBackwards (m);
        case turn:
            return turnAround (m, rng);
        case sequence:
            return repeatHigherOrLower (m, rng);
        case smooth:
            return smoothLargestLeap (m);
        case ornament:
            return ornamentOneNote (m, rng);
        case harmonise:
            return harmoniseOneNote (m, rng);
        default:
            return false;
    }
}

} // namespace quillmere
