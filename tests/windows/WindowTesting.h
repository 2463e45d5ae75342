#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ostinel::test
{
// Delivers messages until the condition holds; false when it never does.
inline bool deliverMessagesUntil (const std::function<bool()>& condition)
{
    for (int round = 0; round < 500 && ! condition(); ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return condition();
}

// The topmost modal component when it is of the given kind, else null.
template <typename Kind> Kind* topModal()
{
    return dynamic_cast<Kind*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
}

// Delivers messages until the component has been deleted, which a dialog is once its callback ran.
inline bool deliverMessagesUntilGone (juce::Component* component)
{
    juce::Component::SafePointer<juce::Component> watched (component);
    return deliverMessagesUntil ([&watched] { return watched == nullptr; });
}

inline bool noModalLeft()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
}

// The first component inside `root` of the given kind that satisfies the test.
template <typename Kind> Kind* findInside (juce::Component& root, const std::function<bool (Kind&)>& test = {})
{
    for (auto* child : root.getChildren())
    {
        if (auto* found = dynamic_cast<Kind*> (child); found != nullptr && (! test || test (*found)))
            return found;
        if (auto* deeper = findInside<Kind> (*child, test))
            return deeper;
    }
    return nullptr;
}

inline juce::Button* buttonLabelled (juce::Component& root, const juce::String& text)
{
    return findInside<juce::Button> (root, [&] (juce::Button& b) { return b.getButtonText() == text; });
}

// Names the file in a file dialog and leaves it with the button of that label.
inline void chooseFile (juce::FileChooserDialogBox& dialog, const juce::File& file, const juce::String& buttonText)
{
    auto* browser = findInside<juce::FileBrowserComponent> (dialog);
    ASSERT_NE (browser, nullptr);
    browser->setFileName (file.getFullPathName());
    auto* button = buttonLabelled (dialog, buttonText);
    ASSERT_NE (button, nullptr);
    button->triggerClick();
    ASSERT_TRUE (deliverMessagesUntilGone (&dialog));
}

// Waits for a message or question to come up, and returns it; null when none does.
inline juce::AlertWindow* alertShown()
{
    deliverMessagesUntil ([] { return topModal<juce::AlertWindow>() != nullptr; });
    return topModal<juce::AlertWindow>();
}

// Saves under the typed name in the dialog, when there is one, and returns the question that
// follows; null when no dialog or no question came up.
inline juce::AlertWindow* questionAfterSaving (juce::FileChooserDialogBox* dialog, const juce::File& typed)
{
    if (dialog == nullptr)
        return nullptr;
    chooseFile (*dialog, typed, "Save");
    return alertShown();
}

// Whether a question is the one a save asks before it replaces that file.
inline ::testing::AssertionResult asksToReplace (const juce::AlertWindow& question, const juce::File& file)
{
    if (question.getName() == "File already exists"
        && question.getDescription().endsWith (" " + file.getFullPathName() + " already exists. Replace it?"))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << question.getName() << ": " << question.getDescription();
}

// Leaves a message or question with the button of that label.
inline void answer (juce::AlertWindow& alert, const juce::String& buttonText)
{
    auto* button = buttonLabelled (alert, buttonText);
    ASSERT_NE (button, nullptr);
    button->triggerClick();
    ASSERT_TRUE (deliverMessagesUntilGone (&alert));
}

} // namespace ostinel::test
