#include "standalone/Window.h"

#include "editor/Palette.h"
#include "standalone/Content.h"

Window::Window (const juce::String& title, std::unique_ptr<juce::StandalonePluginHolder> holderToOwn)
    : juce::DocumentWindow (title, Palette::background, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
      holder (std::move (holderToOwn))
{
    constrainer.window = this;
    setConstrainer (&constrainer);
    setUsingNativeTitleBar (true);

    auto* content = new Content (*holder, this);
    constrainer.content = content;
    constrainer.updateLimits();
    setContentOwned (content, true);
    setResizable (true, false);

    placeAtStoredPosition();
}

Window::~Window()
{
    if (auto* settings = holder->settings.get())
    {
        settings->setValue ("windowX", getX());
        settings->setValue ("windowY", getY());
    }
    constrainer.content = nullptr;
    clearContentComponent();
    holder = nullptr;
}

void Window::placeAtStoredPosition()
{
    auto* settings = holder->settings.get();
    if (settings == nullptr || ! settings->containsKey ("windowX") || ! settings->containsKey ("windowY"))
    {
        centreWithSize (getWidth(), getHeight());
        return;
    }

    const auto stored = juce::Rectangle<int> (settings->getIntValue ("windowX"), settings->getIntValue ("windowY"),
                                              getWidth(), getHeight());
    // A position saved on a screen that is gone must not put the window out of reach.
    auto bounds = stored;
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (stored))
        bounds = bounds.constrainedWithin (display->userArea);
    constrainer.setBoundsForComponent (this, bounds, false, false, false, false);
}

// The native frame is known only once the window manager has framed the window, after which
// the window moves or resizes.
void Window::moved()
{
    juce::DocumentWindow::moved();
    constrainer.updateLimits();
}

void Window::resized()
{
    juce::DocumentWindow::resized();
    constrainer.updateLimits();
}

void Window::closeButtonPressed()
{
    holder->savePluginState();
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
