#include "editor/ProcessorHelpContext.h"

#include "processor/OstinelProcessor.h"

ProcessorHelpContext::ProcessorHelpContext (const OstinelProcessor& p, const PatternEditor& editor)
    : processor (p), patternEditor (editor)
{
}

ostinel::Reading ProcessorHelpContext::reading() const
{
    return processor.currentReading();
}

int ProcessorHelpContext::keyNote() const
{
    // Written by the audio thread; a stale value only names the wrong note for a tick.
    return processor.key.load().note;
}

juce::String ProcessorHelpContext::chordName() const
{
    return processor.currentChordName();
}

std::vector<int> ProcessorHelpContext::notesOfWord (const juce::String& word) const
{
    return processor.notesOfWord (word);
}

juce::String ProcessorHelpContext::documentText() const
{
    return patternEditor.getText();
}
