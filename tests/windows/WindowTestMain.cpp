// Runs the window tests with JUCE's desktop up. Dialogs open on the X display (Xvfb in CI).

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Never created: its factory being set is what makes JUCE treat the process as an application,
// which installs its handler for the harmless X errors a bare X server reports.
juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &noApplication;
    ::testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
