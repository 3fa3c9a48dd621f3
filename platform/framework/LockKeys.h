#pragma once

#include <optional>

// The Caps, Num and Scroll Lock states, where the window system tells them: on X11 the keyboard's
// indicator lights of the display connection. Elsewhere (Wayland, the offscreen platform, builds
// without XCB) there is no answer and the status bar leaves the lock panes out.
struct LockKeyStates {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

namespace lockkeys {

bool IsAvailable();
std::optional<LockKeyStates> Read();

} // namespace lockkeys
