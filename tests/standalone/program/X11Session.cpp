/*
 * Gives a test its own X connection to the server the program draws on. The constructor interns
 * the atoms the program looks up. Windows are found by an exact-title, depth-first walk of the
 * window tree, which the wait methods repeat until the result holds still. Other calls move,
 * resize and close windows and read their size hints, frame, stacking and pixels. Methods other
 * than isOpen and the destructor use `display` unchecked, so isOpen must be true before calling
 * them.
 */
#include "X11Session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

namespace ostinel::test
{
X11Session::X11Session (const char* displayName) : display (XOpenDisplay (displayName))
{
    if (display == nullptr)
        return;
    // Windows come and go while the tree is walked; a window that vanished is no error here.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    // Interned before the program starts, so that it finds them and accepts a close request
    // on a bare server without a window manager.
    protocols = XInternAtom (display, "WM_PROTOCOLS", False);
    deleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);
    XInternAtom (display, "_NET_WM_PING", False);
    XInternAtom (display, "_NET_WM_NAME", False);
    XInternAtom (display, "_NET_WM_STATE", False);
    XSync (display, False);
}

X11Session::~X11Session()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

// Depth-first and stops at the first match. A child that fails the test has its own subtree
// searched, which reaches a program window reparented inside a window manager's frame.
std::optional<X11Session::Window> X11Session::findWindow (Window root, const char* title,
                                                          const std::vector<Window>& besides)
{
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window destroyed mid-walk fails the query and ends this branch with no match.
    if (XQueryTree (display, root, &rootReturn, &parent, &children, &count) == 0)
        return {};

    std::optional<Window> found;
    for (unsigned int i = 0; i < count && ! found; ++i)
    {
        // The program names its window in UTF-8, which XFetchName does not return.
        XTextProperty name {};
        XWindowAttributes attributes {};
        if (XGetWMName (display, children[i], &name) != 0 && name.value != nullptr)
        {
            const auto length = std::strlen (title);
            // Lengths must be equal, so for title "Demo" a window named "Demo 2" has nitems 6, not
            // 4, and is skipped. The window must also be viewable and absent from `besides`.
            if (name.nitems == length && std::memcmp (name.value, title, length) == 0
                && std::find (besides.begin(), besides.end(), children[i]) == besides.end()
                && XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                found = children[i];
            XFree (name.value);
        }
        if (! found)
            found = findWindow (children[i], title, besides);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

std::optional<X11Session::Window> X11Session::waitForWindow (const char* title, int timeoutMs,
                                                             const std::vector<Window>& besides)
{
    // The program maps its window and then settles its size and place: wait until the window
    // has stood still for a few polls, so that a move made now is not undone by the program.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    juce::Rectangle<int> last;
    int steady = 0;
    while (juce::Time::getMillisecondCounter() < end)
    {
        // A poll that does not find the window leaves `steady` as it was; only a found window with
        // changed or narrow bounds resets it.
        if (auto window = findWindow (DefaultRootWindow (display), title, besides))
        {
            const auto bounds = screenBounds (*window);
            // `last` starts empty, so the first sighting only records bounds. A window that keeps
            // a width above 200 at the same bounds returns on its fourth sighting, at least about
            // 300 ms after the first.
            steady = bounds == last && bounds.getWidth() > 200 ? steady + 1 : 0;
            last = bounds;
            if (steady >= 3)
                return window;
        }
        juce::Thread::sleep (100);
    }
    return {};
}

// Translating the window's own origin to root coordinates gives the client area's place, not its
// frame's. If the attributes query fails, width and height stay 0.
juce::Rectangle<int> X11Session::screenBounds (Window window)
{
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child);
    return { x, y, attributes.width, attributes.height };
}

juce::Rectangle<int> X11Session::screenSize()
{
    const auto screen = DefaultScreen (display);
    return { 0, 0, DisplayWidth (display, screen), DisplayHeight (display, screen) };
}

void X11Session::move (Window window, int x, int y)
{
    XMoveWindow (display, window, x, y);
    XSync (display, False);
}

void X11Session::resize (Window window, int width, int height)
{
    XResizeWindow (display, window, (unsigned int) width, (unsigned int) height);
    XSync (display, False);
}

std::optional<X11Session::SizeLimits> X11Session::sizeLimits (Window window)
{
    XSizeHints hints {};
    long supplied = 0;
    // No hints, or hints with neither the minimum nor the maximum flag, yield nothing.
    if (XGetWMNormalHints (display, window, &hints, &supplied) == 0 || (hints.flags & (PMinSize | PMaxSize)) == 0)
        return {};
    return SizeLimits { { hints.min_width, hints.min_height }, { hints.max_width, hints.max_height } };
}

bool X11Session::hasWindowManager()
{
    const auto check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Only whether the root carries the property is checked: one item is read, of any type. The
    // window it names is not looked at.
    const auto status = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, AnyPropertyType,
                                            &type, &format, &count, &after, &data);
    if (data != nullptr)
        XFree (data);
    return status == Success && count > 0;
}

// Climbs parents until the parent is the root. A client inside a frame returns the frame, and a
// window straight under the root returns itself. A failed query returns 0.
X11Session::Window X11Session::topLevel (Window window)
{
    for (;;)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree (children);
        if (parent == root)
            return window;
        window = parent;
    }
}

bool X11Session::isAbove (Window window, Window other)
{
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return false;
    // If either window has vanished, topLevel gives 0, which is not among the root's children, so
    // the result is false.
    const auto above = topLevel (window), below = topLevel (other);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return false;
    // The root's children come bottom first.
    const Window* first = children;
    const auto* end = first + count;
    const auto* abovePlace = std::find (first, end, above);
    const auto* belowPlace = std::find (first, end, below);
    const auto result = abovePlace != end && belowPlace != end && abovePlace > belowPlace;
    if (children != nullptr)
        XFree (children);
    return result;
}

juce::BorderSize<int> X11Session::frame (Window window)
{
    const auto extents = XInternAtom (display, "_NET_FRAME_EXTENTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    juce::BorderSize<int> border;
    if (XGetWindowProperty (display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && format == 32 && count == 4)
    {
        // Left, right, top, bottom, each a long whatever the size of a CARDINAL.
        const auto* sizes = reinterpret_cast<const long*> (data);
        // BorderSize takes top, left, bottom, right. Extents {1, 2, 30, 4} become top 30, left 1,
        // bottom 4, right 2. Without the property, the border is all zero.
        border = { (int) sizes[2], (int) sizes[0], (int) sizes[3], (int) sizes[1] };
    }
    if (data != nullptr)
        XFree (data);
    return border;
}

bool X11Session::waitForPosition (Window window, juce::Point<int> position, int timeoutMs)
{
    // As in waitForWindow: it must stay there for a few polls, not be put back by the program.
    // The program reads the move before a close sent after it, as X delivers events in order.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    int steady = 0;
    while (juce::Time::getMillisecondCounter() < end)
    {
        // Three matching polls in a row, with 100 ms sleeps between, so a match returns at the
        // earliest about 200 ms after it is first seen.
        steady = screenBounds (window).getPosition() == position ? steady + 1 : 0;
        if (steady >= 3)
            return true;
        juce::Thread::sleep (100);
    }
    return false;
}

bool X11Session::waitForColour (Window window, juce::Point<int> point, juce::Colour colour, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        // Reads one pixel at `point` in window coordinates. The first match returns, with no
        // settling. A failed read, such as a point outside the window, is retried until the
        // deadline.
        if (auto* image = XGetImage (display, window, point.x, point.y, 1, 1, AllPlanes, ZPixmap))
        {
            // The test's server has a 24-bit true-colour screen: the pixel is 0xRRGGBB.
            const auto pixel = XGetPixel (image, 0, 0);
            XDestroyImage (image);
            // Alpha is masked off both sides: colour 0xff336699 compares as 0x336699.
            if ((pixel & 0xffffff) == (colour.getARGB() & 0xffffff))
                return true;
        }
        juce::Thread::sleep (50);
    }
    return false;
}

// Builds the WM_PROTOCOLS / WM_DELETE_WINDOW client message a window manager sends. With an empty
// event mask, XSendEvent delivers it to the client that created the window.
void X11Session::requestClose (Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &event);
    // XSync makes sure the message has reached the server before the call returns.
    XSync (display, False);
}
} // namespace ostinel::test
