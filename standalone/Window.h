#pragma once

#include "standalone/Constrainer.h"
#include "standalone/StandaloneHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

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
    void visibilityChanged() override;

    juce::StandalonePluginHolder& getHolder() { return *holder; }
    // Keeps the processor's state, the last keys typed included, for the next run.
    void saveState();

private:
    void placeAtStoredPosition();
    void putBackInsideItsFrame();

    std::unique_ptr<juce::StandalonePluginHolder> holder;
    Constrainer constrainer;
    // Where the window was placed before its frame was known, until it has been put back there.
    std::optional<juce::Point<int>> placedAt;
};
