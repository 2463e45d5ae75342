/*
 * Turns a program's text into a CompileResult. Comments and definition lines are blanked out of a
 * copy of the text, keeping every offset. Each definition is read in order, seeing only earlier
 * ones, and then the blanked main text is read with all of them. Any ParseFailure becomes an error
 * result carrying its position in the whole text.
 */
#include "language/Compiler.h"

#include "language/Outline.h"
#include "language/Parser.h"

namespace quillmere
{

namespace
{

// Overwrites with spaces rather than erasing, so every later byte keeps its offset.
void blankOut (std::string& text, size_t start, size_t end)
{
    for (size_t i = start; i < end; ++i)
        text[i] = ' ';
}

// Reads a whole text with `parser`: every byte must belong to a step or be blank.
ReadSteps readToEnd (Parser& parser)
{
    ReadSteps sequence = parser.parseSequence();
    parser.skipBlanks();
    if (! parser.atEnd())
        parser.fail (unexpectedCharacter (parser.current()));
    return sequence;
}

BuiltNode readDefinition (std::string_view text, const DefinitionLine& line, const ParseOptions& options,
                      const Definitions& definitions)
{
    if (line.name.find ('_') != std::string::npos)
        Parser::failAt ("'" + line.name + "' cannot be used, since '_' holds a step. Name it without '_', as in riff2 = c3 e3",
                        line.nameStart);
    if (definitions.count (line.name) != 0)
        Parser::failAt ("'" + line.name + "' is defined twice", line.nameStart);

    // The value is parsed on its own, so failure positions start at 0; adding valueStart below
    // moves them back to offsets in the whole text.
    Parser parser (text.substr (line.valueStart, line.valueEnd - line.valueStart), options, definitions);
    try
    {
        ReadSteps value = readToEnd (parser);
        if (value.steps.empty())
            Parser::failAt ("'" + line.name + "' is empty", 0);
        return Parser::sequenceNode (std::move (value), 0);
    }
    catch (ParseFailure& failure)
    {
        failure.position += line.valueStart;
        throw;
    }
}

} // namespace

CompileResult compile (std::string_view text, const ParseOptions& options)
{
    CompileResult result;
    try
    {
        const Outline outline = scanLines (text);

        // Same offsets as the text, so positions found in it are positions in the text.
        std::string main (text);
        for (const auto& comment : outline.comments)
            blankOut (main, comment.start, comment.end);
        for (const auto& line : outline.definitions)
            blankOut (main, line.nameStart, line.valueEnd);

        // Each definition sees only those of earlier lines: it joins the map once it is read.
        Definitions definitions;
        definitions.reserve (outline.definitions.size());
        for (const auto& line : outline.definitions)
        {
            // Reads from the original text, since main has the definition lines blanked.
            auto value = readDefinition (text, line, options, definitions);
            definitions.emplace (line.name, std::move (value));
        }

        Parser parser (main, options, definitions);
        ReadSteps sequence = readToEnd (parser);
        // An empty main text still compiles to ok, with a default Pattern.
        if (! sequence.steps.empty())
            result.pattern = Pattern (Parser::sequenceNode (std::move (sequence), 0).node);
        result.ok = true;
    }
    catch (const ParseFailure& failure)
    {
        // Reset so that a failure leaves no half-built pattern or stale ok flag.
        result = CompileResult();
        result.errorPosition = failure.position;
        result.message = failure.message;
    }
    return result;
}

} // namespace quillmere
