// Any bytes as a MIDI file: read back as notation, which must compile, with settings in range.
#include "FuzzSupport.h"

#include "processor/OstinelProcessor.h"

using namespace ostinel::fuzz;

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    startJuce();
    isolateUserFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Reading a file changes nothing in the processor, so one serves every input; like JUCE it is
    // kept to the end.
    static const auto* processor = new OstinelProcessor();

    const auto imported = processor->textFromMidi (writeScratchFile ("clip.mid", data, size));
    if (imported.error.isNotEmpty())
        return 0;

    require (imported.text.isNotEmpty(), "an import without an error has notation");
    require (imported.cycle >= 0 && imported.cycle <= 4, "an import's cycle is a cycle choice");
    require (imported.velocity >= 1 && imported.velocity <= 127, "an import's velocity is a MIDI velocity");
    const auto compiled = processor->compileText (imported.text);
    require (compiled.ok, "imported notation compiles");
    return 0;
}
