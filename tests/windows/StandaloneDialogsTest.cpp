#include "WindowTesting.h"

#include "editor/Palette.h"
#include "editor/WidgetTesting.h"
#include "standalone/Content.h"

namespace
{
using namespace ostinel::test;

// The standalone window's content on the desktop, its holder without settings or devices.
class StandaloneDialogsTest : public ::testing::Test
{
protected:
    StandaloneDialogsTest()
    {
        window.setContentNonOwned (&content, true);
        window.setTopLeftPosition (20, 20);
        window.setVisible (true);
    }

    ~StandaloneDialogsTest() override { window.clearContentComponent(); }

    // The window the command put up, after checking it draws with the content's look.
    juce::Component* opened (const juce::String& snapshot)
    {
        deliverMessagesUntil ([] { return ! noModalLeft(); });
        auto* top = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        if (top == nullptr)
            return nullptr;
        EXPECT_EQ (&top->getLookAndFeel(), &content.lookAndFeel) << snapshot;
        const auto image = top->createComponentSnapshot (top->getLocalBounds());
        saveSnapshot (image, snapshot);
        EXPECT_TRUE (coloursNear (image.getPixelAt (4, image.getHeight() / 2), expectedBackground)) << snapshot;
        return top;
    }

    // Leaves the dialog and waits until it is deleted, as it is once its callback ran.
    static void close (juce::Component* top)
    {
        top->exitModalState (0);
        EXPECT_TRUE (deliverMessagesUntilGone (top));
    }

    juce::StandalonePluginHolder holder{nullptr, false, {}, nullptr, {}, false};
    juce::DocumentWindow window{"Ostinel", Palette::background, 0};
    Content content{holder, &window};
    juce::Colour expectedBackground = Palette::background;
};

TEST_F (StandaloneDialogsTest, TheOptionsMenuDrawsWithTheWindowsLook)
{
    expectedBackground = Palette::field;
    content.topBar.showOptionsMenu();
    auto* menu = opened ("options-menu");
    ASSERT_NE (menu, nullptr);
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (deliverMessagesUntilGone (menu));
}

TEST_F (StandaloneDialogsTest, TheAudioSettingsAndStateDialogsDrawWithTheWindowsLook)
{
    content.topBar.showAudioSettings();
    auto* settings = opened ("audio-settings-dialog");
    ASSERT_NE (settings, nullptr);
    close (settings);

    for (const auto command : {TopBar::saveState, TopBar::loadState})
    {
        content.topBar.handleOptionsResult (command);
        auto* chooser = opened (command == TopBar::saveState ? "save-state-dialog" : "load-state-dialog");
        ASSERT_NE (dynamic_cast<juce::FileChooserDialogBox*> (chooser), nullptr);
        close (chooser);
    }
}
} // namespace
