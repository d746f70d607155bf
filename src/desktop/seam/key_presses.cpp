#include "desktop/seam/key_presses.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QtGui/qguiapplication_platform.h>

// xkb.h names a field `explicit`, a keyword of C++: renamed while the header is read.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

#include <cstdlib>

namespace lesson {

namespace {

int keyOf(const QKeyEvent& key) {
    // The key itself, not what it types: Shift let go while 5 is held turns "%" into "5".
    return key.nativeScanCode() != 0 ? static_cast<int>(key.nativeScanCode()) : -key.key();
}

}  // namespace

bool KeyPresses::repeats(const QKeyEvent& press) {
    return !down_.insert(keyOf(press)).second || press.isAutoRepeat();
}

void KeyPresses::released(const QKeyEvent& release) {
    // Qt marks the fake releases it recognises; those between repeats keep the key down.
    if (!release.isAutoRepeat()) down_.erase(keyOf(release));
}

bool askForDetectableAutoRepeat() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    // Qt has taken XKB into use on this connection already.
    const auto flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_xkb_per_client_flags_reply_t* reply = xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr);
    const bool detectable = reply && (reply->value & flag);
    std::free(reply);
    return detectable;
}

}  // namespace lesson
