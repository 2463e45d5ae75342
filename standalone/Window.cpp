#include "standalone/Window.h"

#include "editor/Palette.h"
#include "standalone/Content.h"

namespace
{
// A position saved on a screen that is gone must not put the window out of reach.
juce::Rectangle<int> onItsDisplay (juce::Rectangle<int> bounds)
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (bounds))
        return bounds.constrainedWithin (display->userArea);
    return bounds;
}
} // namespace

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
        centreWithSize (getWidth(), getHeight());
    else
        constrainer.setBoundsForComponent (this,
                                           onItsDisplay ({ settings->getIntValue ("windowX"), settings->getIntValue ("windowY"),
                                                           getWidth(), getHeight() }),
                                           false, false, false, false);

    // Before a window manager's frame is known, the framework hands the window's position to the
    // window manager as the frame's: the window comes to stand the frame's left and top edges
    // further right and down, and would creep at every start. Seen there, it is put back.
    if (auto* peer = getPeer(); peer != nullptr && ! peer->getFrameSizeIfPresent())
        placedAt = getPosition();
}

// Back to the kind of position stored at close, with its frame on the screen.
void Window::putBackInsideItsFrame()
{
    auto* peer = getPeer();
    if (! placedAt.has_value() || peer == nullptr)
        return;
    const auto frame = peer->getFrameSizeIfPresent();
    if (! frame || getPosition() != *placedAt + juce::Point<int> (frame->getLeft(), frame->getTop()))
        return;

    const auto placed = getBounds().withPosition (*placedAt);
    placedAt.reset();
    setTopLeftPosition (frame->subtractedFrom (onItsDisplay (frame->addedTo (placed))).getPosition());
}

// The native frame is known only once the window manager has framed the window, after which
// the window moves or resizes.
void Window::moved()
{
    juce::DocumentWindow::moved();
    constrainer.updateLimits();
    putBackInsideItsFrame();
}

void Window::resized()
{
    juce::DocumentWindow::resized();
    constrainer.updateLimits();
    putBackInsideItsFrame();
}

// The framework sends the window's position to the window system again when it first draws the
// window, as it last heard it: drawn at once, that is still the position it was given, not one
// the window manager reported on the way, which would be sent back as the frame's.
void Window::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();
    if (isShowing())
        if (auto* peer = getPeer())
            peer->performAnyPendingRepaintsNow();
}

void Window::saveState()
{
    constrainer.content->saveState();
}

void Window::closeButtonPressed()
{
    saveState();
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
