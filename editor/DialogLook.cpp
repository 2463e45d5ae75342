#include "editor/DialogLook.h"

void openWithLook (juce::LookAndFeel& look, const std::function<void()>& open)
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    const int before = modal.getNumModalComponents();
    open();
    if (modal.getNumModalComponents() <= before)
        return;

    auto* window = modal.getModalComponent (0);
    if (window == nullptr || ! window->isOnDesktop())
        return;
    window->setLookAndFeel (&look);
    // The framework fixes a dialog's background when it makes it, from the default look.
    if (auto* resizable = dynamic_cast<juce::ResizableWindow*> (window))
        resizable->setBackgroundColour (look.findColour (juce::ResizableWindow::backgroundColourId));
}
