/*
 * Reads the keyboard lights through the X11 connection Qt already holds, and gives no answer where
 * there is none or where the build lacks XCB.
 */
#include "LockKeys.h"

#include <QGuiApplication>

#ifdef NORVANTA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace lockkeys {

namespace {

#ifdef NORVANTA_HAVE_XCB
xcb_connection_t* Connection()
{
    // Null before the application object exists and on platforms other than X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
#endif

} // namespace

bool IsAvailable()
{
#ifdef NORVANTA_HAVE_XCB
    return Connection() != nullptr;
#else
    return false;
#endif
}

std::optional<LockKeyStates> Read()
{
#ifdef NORVANTA_HAVE_XCB
    xcb_connection_t* connection = Connection();
    if (!connection)
        return std::nullopt;
    // Waits for the server's reply. A failed request gives a null reply, which is reported as no
    // answer.
    xcb_get_keyboard_control_reply_t* reply
        = xcb_get_keyboard_control_reply(connection, xcb_get_keyboard_control(connection), nullptr);
    if (!reply)
        return std::nullopt;
    // The X keyboard extension's default map puts Caps, Num and Scroll Lock on the lights 1, 2 and 3.
    LockKeyStates states;
    // A mask of 3 means Caps and Num Lock are on and Scroll Lock is off.
    states.capsLock = (reply->led_mask & 1u) != 0;
    states.numLock = (reply->led_mask & 2u) != 0;
    states.scrollLock = (reply->led_mask & 4u) != 0;
    // XCB hands the reply over to the caller, who frees it.
    free(reply);
    return states;
#else
    return std::nullopt;
#endif
}

} // namespace lockkeys
