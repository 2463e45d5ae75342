/*
 * Rewrites one step of a token tree in place for a chosen rhythmic op, taking every random choice
 * from the caller's generator in a fixed order. applyRhythmicOp checks the step's kind, list and
 * depth, returns false when the op does not fit, and otherwise calls a helper. Many helpers read a
 * short notation template and give its hits the step's word.
 */
#include "mutation/RhythmicOps.h"

#include "language/NotationCharacters.h"
#include "mutation/TokenReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

namespace quillmere
{

namespace
{

// In these templates each x is a hit that later takes the step's word, while ~ stays a rest.
constexpr const char* hitSplits[] = {"x x", "x ~", "x x x", "x ~ x", "x [x x]"};
constexpr const char* restSplits[] = {"~ x", "~ ~ x"};
constexpr const char* decorations[] = {"*2", "?", "?0.7", "(3,8)", "(5,8)", "(3,7)"};
constexpr const char* euclideanRhythms[] = {"(3,8)",  "(5,8)",  "(2,5)",   "(3,7)",  "(4,7)",
                                            "(5,12)", "(7,16)", "(3,8,2)", "(5,8,3)"};
constexpr const char* chances[] = {"?", "?0.3", "?0.7", "?0.85"};
constexpr const char* fills[] = {"[x x x x]", "[x x x]", "[~ x x]", "[x [x x]]", "[x ~ x x]", "[~ [x x x]]"};
constexpr const char* ghosts[] = {"x?0.3", "x?0.5", "[~ x?0.4]", "[x?0.3 ~]"};
constexpr const char* rolls[] = {"x*2", "x*3", "x*4", "[x x x]", "[x x x x]"};

template <size_t n> const char* drawFrom (const char* const (&table)[n], MutationRng& rng)
{
    return table[rng.below (n)];
}

// The first token of a template with its hits set to the word.
Token fromTemplate (std::string_view text, std::string_view word)
{
    TokenList read = readTokens (text);
    Token token = std::move (read.front());
    setWord (token, word);
    return token;
}

Token groupOf (TokenList list, std::string modifier)
{
    Token group;
    group.kind = TokenKind::Group;
    group.modifier = std::move (modifier);
    group.children.push_back (std::move (list));
    return group;
}

bool sounds (const TokenList& list, size_t index)
{
    return index < list.size() && ! isRest (list[index]);
}

// Digits read saturate, so a run too long for an int cannot overflow.
int64_t readCount (const std::string& text, size_t from, size_t& end)
{
    // With no digits, end stays at from and the value is 1, so varyCount inserts its count there;
    // "*12" read from 1 gives 12 and end 3.
    int64_t value = 0;
    for (end = from; end < text.size() && isDigit (text[end]); ++end)
        value = std::min<int64_t> (value * 10 + (text[end] - '0'), INT_MAX);
    return end > from ? value : 1;
}

bool vary (Token& t, MutationRng& rng)
{
    // Marks are tried in this order and only the first present varies, so "*2?0.5" keeps its
    // chance; with no mark it returns false without drawing.
    std::string& m = t.modifier;
    if (m.find ('*') != std::string::npos)
        return varyCount (m, '*', 2, 4, rng);
    if (m.find ('@') != std::string::npos)
        return varyCount (m, '@', 2, 4, rng);
    if (m.find ('!') != std::string::npos)
        return varyCount (m, '!', 2, 3, rng);
    if (const size_t open = m.find ('('); open != std::string::npos)
    {
        const size_t close = m.find (')', open);
        const size_t end = close == std::string::npos ? m.size() : close + 1;
        m.replace (open, end - open, drawFrom (euclideanRhythms, rng));
        return true;
    }
    if (const size_t mark = m.find ('?'); mark != std::string::npos)
    {
        size_t end = mark + 1;
        // The chance is the run of digits and dots after '?', so "?0.7" is replaced whole and a
        // bare "?" only gains text.
        while (end < m.size() && (isDigit (m[end]) || m[end] == '.'))
            ++end;
        m.replace (mark, end - mark, drawFrom (chances, rng));
        return true;
    }
    return false;
}

// Cutting a modifier with none of these marks leaves it, yet still counts as a change.
void strip (std::string& modifier)
{
    // Everything from the last mark on is cut, so "*2?0.5" becomes "*2" and a second strip leaves
    // it empty.
    const size_t cut = modifier.find_last_of ("!(*/?@");
    if (cut != std::string::npos)
        modifier.erase (cut);
}

bool swapWithNext (TokenList& list, size_t i)
{
    // The index wraps, so the last step swaps with the first; two identical plain words report no
    // change, as swapping them alters nothing.
    const size_t j = (i + 1) % list.size();
    const Token& a = list[i];
    const Token& b = list[j];
    if (a.kind == TokenKind::Word && b.kind == TokenKind::Word && a.word == b.word && a.modifier == b.modifier)
        return false;
    std::swap (list[i], list[j]);
    return true;
}

void alternate (TokenList& list, size_t i, MutationRng& rng, const std::vector<std::string>& words)
{
    Token& t = list[i];
    Token partner;
    // A hit pairs with a two-hit group of its word or a rest, one bit() deciding; any other word
    // pairs with a picked word, which draws only when the list holds no hit.
    if (isHit (t))
        partner = rng.bit() == 1 ? fromTemplate ("[x x]", t.word) : makeWord ("~");
    else
        partner = makeWord (pickWord (list, i, words, rng));
    Token alternation;
    alternation.kind = TokenKind::Alternation;
    alternation.children.push_back ({std::move (t), std::move (partner)});
    list[i] = std::move (alternation);
}

bool unwrap (Token& t)
{
    if (t.kind == TokenKind::Word || t.children.size() != 1 || t.children.front().empty())
        return false;
    TokenList& inner = t.children.front();
    auto chosen =
        std::find_if (inner.begin(), inner.end(), [] (const Token& s) { return ! isRest (s) && ! isHold (s); });
    // The first step that is neither rest nor hold is kept, else the first step, and the bracket's
    // modifier follows its own: [~ x*2]? becomes x*2?.
    Token replacement = std::move (chosen != inner.end() ? *chosen : inner.front());
    replacement.modifier += t.modifier;
    t = std::move (replacement);
    return true;
}

bool anticipate (TokenList& list, size_t i)
{
    // The hit is copied before list[i] is overwritten, so "~ x" becomes "[~ x] ~".
    Token early = list[i + 1];
    list[i] = groupOf ({makeWord ("~"), std::move (early)}, "");
    list[i + 1] = makeWord ("~");
    return true;
}

bool fill (TokenList& list, MutationRng& rng, const std::vector<std::string>& words)
{
    // Only the list's last step is rewritten, whichever step was chosen; a hit there keeps its
    // word, anything else takes a picked word before the template draw.
    const size_t last = list.size() - 1;
    const std::string word = isHit (list[last]) ? list[last].word : pickWord (list, last, words, rng);
    list[last] = fromTemplate (drawFrom (fills, rng), word);
    return true;
}

bool thin (TokenList& list, size_t i, MutationRng& rng)
{
    // below(3) is drawn only for a hit with no sounding neighbour, which then stays two times in
    // three; a hit beside a sound always becomes a rest.
    const bool neighbourSounds = (i > 0 && sounds (list, i - 1)) || sounds (list, i + 1);
    if (! neighbourSounds && rng.below (3) != 0)
        return false;
    list[i] = makeWord ("~");
    return true;
}

// The second half repeats the first, then one of its steps varies. The copy is made even
// when the varied step turns out not to be a word, and then goes unreported.
bool answer (TokenList& list, MutationRng& rng, const std::vector<std::string>& words)
{
    // The caller passes only even lengths of two or more, so half is at least 1; with four steps,
    // steps 0 and 1 overwrite 2 and 3, then step 2 or 3 varies.
    const size_t half = list.size() / 2;
    std::copy (list.begin(), list.begin() + static_cast<std::ptrdiff_t> (half),
               list.begin() + static_cast<std::ptrdiff_t> (half));
    const size_t u = half + rng.below (half);
    Token& varied = list[u];
    if (isHit (varied))
    {
        varied = rng.bit() == 1 ? makeWord ("~") : fromTemplate ("[x x]", varied.word);
        return true;
    }
    if (isRest (varied))
    {
        varied = makeWord (pickWord (list, u, words, rng));
        return true;
    }
    return false;
}

void rotate (TokenList& list, MutationRng& rng)
{
    // Bit 1 moves the first step to the end; bit 0, through reverse iterators, moves the last step
    // to the front.
    if (rng.bit() == 1)
        std::rotate (list.begin(), list.begin() + 1, list.end());
    else
        std::rotate (list.rbegin(), list.rbegin() + 1, list.rend());
}

} // namespace

std::string pickWord (const TokenList& list, size_t index, const std::vector<std::string>& words, MutationRng& rng)
{
    if (index < list.size())
    {
        // The left search starts at index itself, so a hit step yields its own word; an index past
        // the end skips both searches and draws.
        for (size_t j = index + 1; j-- > 0;)
            if (isHit (list[j]))
                return list[j].word;
        for (size_t j = index; j < list.size(); ++j)
            if (isHit (list[j]))
                return list[j].word;
    }
    if (words.empty())
        return "x";
    return words[rng.below (words.size())];
}

bool varyCount (std::string& modifier, char symbol, int low, int high, MutationRng& rng)
{
    const size_t mark = modifier.find (symbol);
    if (mark == std::string::npos)
        return false;
    size_t end = 0;
    const int64_t value = readCount (modifier, mark + 1, end);
    // With bit 1 "*3" becomes "*4"; a bare "*" reads 1 and, moved to 0 or 2, clamps to 2 when low
    // is 2; "*9" becomes the high bound either way.
    const int64_t moved = rng.bit() == 1 ? value + 1 : value - 1;
    const auto clamped = std::clamp<int64_t> (moved, low, high);
    modifier.replace (mark + 1, end - (mark + 1), std::to_string (clamped));
    return true;
}

bool applyRhythmicOp (RhythmicOp op, StepRef step, MutationRng& rng, const std::vector<std::string>& words)
{
    TokenList& list = *step.list;
    const size_t i = step.index;
    const size_t n = list.size();
    const int depth = step.depth;
    Token& t = list[i];
    const bool isWord = t.kind == TokenKind::Word;

    switch (op)
    {
        case RhythmicOp::Flip:
            if (isHit (t))
                t.word = "~";
            else if (isRest (t))
                t.word = pickWord (list, i, words, rng);
            else
                return false;
            return true;

        case RhythmicOp::Split:
        {
            // Only non-hold words at depth 0 or 1 split; for a rest the word is picked before the
            // table draw, which fixes the draw order.
            if (! isWord || isHold (t) || depth > 1)
                return false;
            const bool hit = isHit (t);
            const std::string word = hit ? t.word : pickWord (list, i, words, rng);
            const char* const split = hit ? drawFrom (hitSplits, rng) : drawFrom (restSplits, rng);
            TokenList inner = readTokens (split);
            for (auto& s : inner)
                setWord (s, word);
            // The step's modifier moves to the new group, so x*2 split by "x ~" becomes [x ~]*2.
            t = groupOf (std::move (inner), std::move (t.modifier));
            return true;
        }

        case RhythmicOp::Decorate:
            if (! isHit (t) || ! t.modifier.empty())
                return false;
            t.modifier = drawFrom (decorations, rng);
            return true;

        case RhythmicOp::Vary:
            return ! t.modifier.empty() && vary (t, rng);

        case RhythmicOp::Strip:
            if (t.modifier.empty())
                return false;
            strip (t.modifier);
            return true;

        case RhythmicOp::Swap:
            return n >= 2 && swapWithNext (list, i);

        case RhythmicOp::Alternate:
            if (! isWord || isHold (t) || depth != 0)
                return false;
            alternate (list, i, rng, words);
            return true;

        case RhythmicOp::Unwrap:
            return unwrap (t);

        case RhythmicOp::Insert:
        {
            // Lists of eight or more are refused, so Insert alone never takes a list past eight;
            // bit() comes first and picks a word only when it is 1.
            if (depth != 0 || n > 7)
                return false;
            Token inserted = makeWord (rng.bit() == 1 ? pickWord (list, i, words, rng) : "~");
            list.insert (list.begin() + static_cast<std::ptrdiff_t> (i + 1), std::move (inserted));
            return true;
        }

        case RhythmicOp::Delay:
            if (! isHit (t) || depth > 1)
                return false;
            // x*2 becomes [~ x]*2: the hit moves to the group's second half, the modifier to the
            // group.
            t = groupOf ({makeWord ("~"), makeWord (t.word)}, std::move (t.modifier));
            return true;

        case RhythmicOp::Anticipate:
            if (! isRest (t) || i + 1 >= n || ! isHit (list[i + 1]) || depth > 1)
                return false;
            return anticipate (list, i);

        case RhythmicOp::Fill:
            if (depth != 0 || list.back().kind != TokenKind::Word)
                return false;
            return fill (list, rng, words);

        case RhythmicOp::Ghost:
        {
            if (! isRest (t))
                return false;
            const std::string word = pickWord (list, i, words, rng);
            t = fromTemplate (drawFrom (ghosts, rng), word);
            return true;
        }

        case RhythmicOp::Roll:
            if (! isHit (t) || ! t.modifier.empty())
                return false;
            t = fromTemplate (drawFrom (rolls, rng), t.word);
            return true;

        case RhythmicOp::Thin:
            return isHit (t) && thin (list, i, rng);

        case RhythmicOp::Answer:
            if (depth != 0 || n < 2 || n % 2 != 0)
                return false;
            return answer (list, rng, words);

        case RhythmicOp::Rotate:
            if (depth != 0 || n < 3)
                return false;
            rotate (list, rng);
            return true;
    }
    return false;
}

} // namespace quillmere
