#pragma once

#include "editor/QuillmereLookAndFeel.h"
#include "standalone/StandaloneHolder.h"
#include "standalone/TopBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The window's content: the top bar above the processor's editor, sized to follow the editor.
class Content : public juce::Component, private juce::ComponentListener
{
public:
    Content (juce::StandalonePluginHolder& holder, juce::ResizableWindow* window);
    ~Content() override;

    void resized() override;
    // Saves the processor's state in the settings, with what was typed a moment ago.
    void saveState();

    juce::StandalonePluginHolder& holder;
    juce::ResizableWindow* window;
    QuillmereLookAndFeel lookAndFeel;
    TopBar topBar;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void fitToEditor();
};
