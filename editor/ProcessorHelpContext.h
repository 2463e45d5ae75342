#pragma once

#include "editor/LanguageHelp.h"

class OstinelProcessor;

// The language help read from the running processor and the pattern editor's text.
class ProcessorHelpContext : public HelpContext
{
public:
    ProcessorHelpContext (const OstinelProcessor& processor, const PatternEditor& patternEditor);

    ostinel::Reading reading() const override;
    int keyNote() const override;
    juce::String chordName() const override;
    std::vector<int> notesOfWord (const juce::String& word) const override;
    juce::String documentText() const override;

private:
    const OstinelProcessor& processor;
    const PatternEditor& patternEditor;
};
