#pragma once

#include "standalone/Constrainer.h"
#include "standalone/StandaloneHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The program's one window: the top bar and the editor, in a native frame, at the place the
// user left it.
class Window : public juce::DocumentWindow
{
public:
    Window (const juce::String& title, std::unique_ptr<juce::StandalonePluginHolder> holder);
    ~Window() override;

    void closeButtonPressed() override;
    void moved() override;
    void resized() override;

    juce::StandalonePluginHolder& getHolder() { return *holder; }

private:
    void placeAtStoredPosition();

    std::unique_ptr<juce::StandalonePluginHolder> holder;
    Constrainer constrainer;
};
