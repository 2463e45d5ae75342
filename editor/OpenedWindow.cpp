/*
 * Counts the modal components before and after calling open; when the count rose, returns the
 * topmost one, index 0, if it is on the desktop.
 */
#include "editor/OpenedWindow.h"

juce::Component* openedWindow (const std::function<void()>& open)
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    const int before = modal.getNumModalComponents();
    open();
    if (modal.getNumModalComponents() <= before)
        return nullptr;

    auto* window = modal.getModalComponent (0);
    return window != nullptr && window->isOnDesktop() ? window : nullptr;
}
