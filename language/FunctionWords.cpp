/*
 * Keeps one static table of function words, each with a kind, a description and argument help, and
 * answers every query by a linear search of it. The kind steers parsing: 1 marks a word taking one
 * pattern, 2 a number then a pattern, 3 any other form. Unknown words get kind 0, an empty
 * description and no arguments.
 */
#include "language/FunctionWords.h"

namespace quillmere
{

namespace
{

// One row of the table; `kind` follows functionWordKind's numbering.
struct FunctionWord
{
    const char* word;
    int kind;
    const char* description;
    std::vector<ArgumentHelp> arguments;
};

// The name of an argument that takes a change word.
constexpr const char* changeArgument = "change";

const std::vector<FunctionWord>& table()
{
    // Shared by the rows whose pattern argument needs no wording of its own.
    static const ArgumentHelp pattern { "pattern", "the notes to change", false };

    // Built on first call. The order of the rows is the order functionWords returns and the order
    // in which find meets duplicates.
    static const std::vector<FunctionWord> words {
        { "rev", 1, "the same cycle, backwards", { pattern } },
        { "off", 3, "and again, a fraction of a cycle later, over the top",
          { { "shift", "how far later, as a fraction of a cycle: 0.125 is an eighth", false },
            { changeArgument, "rev, invert or palindrome, done to the copy", true },
            { "pattern", "the notes to double", false } } },
        { "every", 3, "do something to it every nth cycle",
          { { "cycles", "how often: 4 means every fourth cycle", false },
            { changeArgument, "rev, invert or palindrome", false },
            pattern } },
        { "transpose", 2, "move it up or down the scale",
          { { "steps", "how far up the scale, and negative goes down", false },
            { "pattern", "the notes to move", false } } },
        { "invert", 1, "turn the line upside down", { pattern } },
        { "iter", 2, "start it one nth later each cycle",
          { { "cycles", "how many passes to walk through the phrase in", false },
            { "pattern", "the notes to walk", false } } },
        { "ply", 2, "every hit becomes several, inside its own step",
          { { "times", "how many hits each one becomes", false },
            { "pattern", "the notes to repeat", false } } },
        { "chunk", 3, "change a different part of each cycle",
          { { "parts", "how many pieces to cut the cycle into", false },
            { changeArgument, "rev, invert or palindrome", false },
            pattern } },
        { "palindrome", 1, "there one cycle, back the next", { pattern } },
        { "channel", 2, "send it out on its own MIDI channel",
          { { "channel", "a MIDI channel, 1 to 16. Drums usually take 10", false },
            { "pattern", "the notes to send there", false } } },
        { "cc", 2, "send its levels as a controller instead of playing notes",
          { { "controller", "which controller, 0 to 127. 1 is the mod wheel, 74 a filter, 11 expression", false },
            { "pattern", "hits whose levels become the values", false } } },
        { "ramp", 3, "fade the velocity from one level to another across it",
          { { "start", "the velocity it begins at, 1 to 127", false },
            { "end", "the velocity it finishes at, so a smaller number fades away", false },
            { "pattern", "the notes to shape", false } } },
        { "swing", 2, "swing this part only, whatever the knob is doing",
          { { "amount", "0 is straight and 1 is all the way, whatever the Swing knob says", false },
            { "pattern", "the notes to swing", false } } },
        { "accel", 2, "speed it up across the span, or slow it down",
          { { "factor", "2 ends twice as fast as it starts; below 1 slows down", false },
            { "pattern", "the notes to bend the time of", false } } },
    };

    return words;
}

// Returns the first row whose word matches. The pointer is into the static table, so it stays
// valid for the program's life.
const FunctionWord* find (std::string_view word)
{
    for (const auto& w : table())
        if (word == w.word)
            return &w;
    return nullptr;
}

} // namespace

int functionWordKind (std::string_view word)
{
    const auto* w = find (word);
    return w != nullptr ? w->kind : 0;
}

const std::vector<std::string>& functionWords()
{
    // Built once, on first call, from the table's words in row order.
    static const std::vector<std::string> words = []
    {
        std::vector<std::string> list;
        for (const auto& w : table())
            list.emplace_back (w.word);
        return list;
    }();

    return words;
}

const char* describeFunctionWord (std::string_view word)
{
    const auto* w = find (word);
    // Unknown words get an empty description instead of null.
    return w != nullptr ? w->description : "";
}

const std::vector<ArgumentHelp>& signatureHelp (std::string_view word)
{
    // A static empty list lets an unknown word still return a reference.
    static const std::vector<ArgumentHelp> none;
    const auto* w = find (word);
    return w != nullptr ? w->arguments : none;
}

bool isChangeWord (std::string_view word)
{
    // Only kind 1 counts: rev, invert and palindrome in the table.
    return functionWordKind (word) == 1;
}

bool takesOnlyChangeWord (std::string_view verb, int argument)
{
    const auto& arguments = signatureHelp (verb);
    // A negative index or one past the word's arguments is false.
    if (argument < 0 || static_cast<size_t> (argument) >= arguments.size())
        return false;
    const auto& a = arguments[static_cast<size_t> (argument)];
    // The name is compared by content. Only a required argument named by changeArgument qualifies,
    // so every's and chunk's second argument do and off's optional one does not.
    return std::string_view (a.name) == changeArgument && ! a.optional;
}

} // namespace quillmere
