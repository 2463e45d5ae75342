#include "editor/DialogLook.h"

#include "editor/OpenedWindow.h"

void openWithLook (juce::LookAndFeel& look, const std::function<void()>& open)
{
    auto* window = openedWindow (open);
    if (window == nullptr)
        return;
    window->setLookAndFeel (&look);
    // The framework fixes a dialog's background when it makes it, from the default look.
    if (auto* resizable = dynamic_cast<juce::ResizableWindow*> (window))
        resizable->setBackgroundColour (look.findColour (juce::ResizableWindow::backgroundColourId));
}
