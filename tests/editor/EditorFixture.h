#pragma once

#include "editor/OstinelEditor.h"
#include "processor/ProcessorFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchUserData.h"

#include <memory>

namespace ostinel::test
{
// The editor window on a prepared processor, headless. The processor is made as the standalone
// program makes it, or as a plug-in, whose editor then shows the host line.
class EditorFixture : public ProcessorFixture
{
public:
    enum class Mode
    {
        standalone,
        host
    };

    explicit EditorFixture (Mode mode = Mode::standalone) { open (mode); }

    ~EditorFixture() override { close(); }

    void open (Mode mode)
    {
        close();
        const ScopedEnvironment host ("OSTINEL_SNAPSHOT_HOST", nullptr);
        juce::AudioProcessor::setTypeOfNextNewPlugin (mode == Mode::standalone
                                                          ? juce::AudioProcessor::wrapperType_Standalone
                                                          : juce::AudioProcessor::wrapperType_VST3);
        restart();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        openEditor();
    }

    void openEditor()
    {
        editor.reset (dynamic_cast<OstinelEditor*> (processor->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
    }

    void close()
    {
        if (editor != nullptr)
        {
            processor->editorBeingDeleted (editor.get());
            editor.reset();
        }
    }

    // What the user typed reaches the processor on the pattern editor's next tick.
    void type (const juce::String& text)
    {
        auto& document = editor->patternEditor.document;
        document.replaceAllContent (text);
        editor->patternEditor.timerCallback();
    }

    void setChoice (const char* id, int index) { setParameter (id, static_cast<float> (index)); }

    ScratchUserData userData;
    std::unique_ptr<OstinelEditor> editor;
};
} // namespace ostinel::test
