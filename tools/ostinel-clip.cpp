// Development tool: writes the MIDI clip a processor holding a pattern exports, or reads a MIDI
// file back as notation.
//   ostinel-clip export [--bpm B] [--signature N/D] [--cycle K] TEXT FILE   (TEXT "-" reads standard input)
//   ostinel-clip import FILE
// K is the "cycle" parameter's choice index, N/D the host's time signature (4/4 when not given);
// every other setting is the default. Failures print "error ..." on standard error and exit 1;
// an import that left notes out says so in a "warning ..." line there.

#include "processor/LimitMessages.h"
#include "processor/OstinelProcessor.h"
#include "tools/RenderCommandLine.h"
#include "tools/StoppedHost.h"

#include <cmath>

namespace
{

// Exit code 2 marks a bad command line, kept apart from the 1 that fail returns.
int usage()
{
    std::cerr << "usage: ostinel-clip export [--bpm B] [--signature N/D] [--cycle K] TEXT FILE   (TEXT - reads standard input)\n"
                 "       ostinel-clip import FILE\n";
    return 2;
}

int fail (const juce::String& message)
{
    std::cerr << "error " << message << '\n';
    return 1;
}

// The text is compiled before anything is set, so an error reports its offset and message without
// writing a clip.
int exportClip (const std::string& text, const juce::File& destination, std::optional<double> bpm,
                std::optional<TimeSignature> signature, int cycle)
{
    OstinelProcessor processor;
    const auto source = juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
    const auto compiled = processor.compileText (source);
    if (! compiled.ok)
        return fail (juce::String (compiled.errorPosition) + " " + juce::String (compiled.message));

    auto* cycleParameter = processor.parameters.getParameter ("cycle");
    // The parameter takes a 0-to-1 value, so the choice index is converted through the parameter's
    // own range.
    cycleParameter->setValueNotifyingHost (cycleParameter->convertTo0to1 (float (cycle)));
    processor.setPattern (source);
    // One block is played only when a tempo or signature was given. A missing one falls back to
    // 120 BPM or a default TimeSignature.
    if (bpm || signature)
        ostinel::tools::playOneBlockAt (processor, bpm.value_or (120.0), signature.value_or (TimeSignature {}));

    // writeMidiClip returns a file, and it is checked for existence before being copied to the
    // destination.
    const auto clip = processor.writeMidiClip();
    if (! clip.existsAsFile())
        return fail ("the clip could not be written");
    if (! clip.copyFileTo (destination))
        return fail ("could not write " + destination.getFullPathName());
    return 0;
}

// "N/D" with both numbers positive.
std::optional<TimeSignature> parseSignature (const std::string& text)
{
    // The text is split at the first slash. In "6/8/2" the denominator text "8/2" fails
    // parseNumber, because parsing stops before the end.
    const auto slash = text.find ('/');
    if (slash == std::string::npos)
        return std::nullopt;
    const auto numerator = ostinel::tools::parseNumber<int> (text.substr (0, slash).c_str());
    const auto denominator = ostinel::tools::parseNumber<int> (text.substr (slash + 1).c_str());
    // Zero or negative parts are rejected, so "0/4" fails.
    if (! numerator || ! denominator || *numerator < 1 || *denominator < 1)
        return std::nullopt;
    return TimeSignature { *numerator, *denominator };
}

int importClip (const juce::File& file)
{
    OstinelProcessor processor;
    const auto imported = processor.textFromMidi (file);
    // A non-empty error means nothing was read. Otherwise the text goes to standard output, any
    // left-out notes go to standard error, and the exit code is still 0.
    if (imported.error.isNotEmpty())
        return fail (imported.error);
    std::cout << imported.text << '\n';
    if (const auto leftOut = leftOutMessage (imported); leftOut.isNotEmpty())
        std::cerr << "warning " << leftOut << '\n';
    return 0;
}

} // namespace

int main (int argc, char** argv)
{
    // Both commands need at least one argument after the command word.
    if (argc < 3)
        return usage();

    // JUCE is initialised only after the cheapest check, and before any file or processor is
    // touched.
    const juce::ScopedJuceInitialiser_GUI juce;
    const std::string command = argv[1];
    const auto fileArgument = [] (const char* path)
    { return juce::File::getCurrentWorkingDirectory().getChildFile (path); };

    if (command == "import")
        return argc == 3 ? importClip (fileArgument (argv[2])) : usage();
    if (command != "export")
        return usage();

    std::optional<double> bpm;
    std::optional<TimeSignature> signature;
    int cycle = 2;
    std::vector<const char*> positional;

    // Options may come before, between or after the two positional arguments.
    for (int i = 2; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--bpm" || argument == "--cycle" || argument == "--signature")
        {
            // An option given as the last argument has no value, and that is a usage error.
            if (i + 1 == argc)
                return usage();
            const char* value = argv[++i];
            if (argument == "--signature")
            {
                signature = parseSignature (value);
                if (! signature)
                    return usage();
            }
            else if (argument == "--bpm")
            {
                bpm = ostinel::tools::parseNumber<double> (value);
                if (! bpm || ! std::isfinite (*bpm) || *bpm <= 0.0)
                    return usage();
            }
            else
            {
                const auto index = ostinel::tools::parseNumber<int> (value);
                // Only choice indices 0 to 4 are accepted.
                if (! index || *index < 0 || *index > 4)
                    return usage();
                cycle = *index;
            }
        }
        else
            positional.push_back (argv[i]);
    }

    // Export needs exactly TEXT and FILE once the options are taken out.
    if (positional.size() != 2)
        return usage();
    return exportClip (ostinel::tools::readTextArgument (positional[0]), fileArgument (positional[1]), bpm, signature,
                       cycle);
}
