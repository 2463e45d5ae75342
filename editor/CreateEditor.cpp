#include "editor/OstinelEditor.h"

#include "processor/OstinelProcessor.h"

// The processor's layer cannot see the editor, so the processor's editor is made here.
juce::AudioProcessorEditor* OstinelProcessor::createEditor()
{
    return new OstinelEditor (*this);
}
