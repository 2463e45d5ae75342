#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

struct _XDisplay;

namespace ostinel::test
{
// The test's own connection to the X server the program draws on: finds the program's window,
// moves it and asks it to close the way a window manager would.
class X11Session
{
public:
    // An X window id; the X headers stay out of code that sees JUCE's names.
    using Window = unsigned long;

    // On the display named, or on $DISPLAY.
    explicit X11Session (const char* displayName = nullptr);
    ~X11Session();

    bool isOpen() const { return display != nullptr; }

    // The top-level window titled `title`, other than those `besides`, waiting up to `timeoutMs`
    // for it to appear.
    std::optional<Window> waitForWindow (const char* title, int timeoutMs, const std::vector<Window>& besides = {});
    juce::Rectangle<int> screenBounds (Window window);
    juce::Rectangle<int> screenSize();
    void move (Window window, int x, int y);
    // Asks for a new size, as a user's drag does through the window manager when there is one.
    void resize (Window window, int width, int height);
    // Whether the window stands at `position` within `timeoutMs`.
    bool waitForPosition (Window window, juce::Point<int> position, int timeoutMs);
    void requestClose (Window window);
    // Whether the window shows `colour` at `point` within `timeoutMs`: the program has drawn it.
    bool waitForColour (Window window, juce::Point<int> point, juce::Colour colour, int timeoutMs);

    // The smallest and largest size the window tells the window system (WM_NORMAL_HINTS).
    struct SizeLimits
    {
        juce::Point<int> minimum, maximum;
    };
    std::optional<SizeLimits> sizeLimits (Window window);

    // The frame a window manager drew around the window (_NET_FRAME_EXTENTS), none without one.
    juce::BorderSize<int> frame (Window window);

    // A window manager has announced itself on the root window.
    bool hasWindowManager();

    // Whether `window` is shown and stacked above `other`, frames included.
    bool isAbove (Window window, Window other);

private:
    std::optional<Window> findWindow (Window root, const char* title, const std::vector<Window>& besides);
    // The root's child that holds `window`: its frame under a window manager, else itself.
    Window topLevel (Window window);

    ::_XDisplay* display = nullptr;
    unsigned long protocols = 0;
    unsigned long deleteWindow = 0;
};
} // namespace ostinel::test
