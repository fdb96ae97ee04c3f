#pragma once

#include "core/platform.h"

#ifndef Q_OS_WIN
#include <QDBusConnection>
#endif

// Opens web addresses and the WhatsApp send-text link in the system's handler; every other scheme
// (file:, javascript:, custom handlers) is refused, since addresses can come from the service.
//
// Where the desktop offers the portal's OpenURI on the session bus, the address goes there: the usual
// way (a browser started with the address as an argument) puts it on a command line that every user of
// the computer can read, and the signed-in address of the organizer's tools signs in whoever opens it.
class DesktopUrlOpener : public UrlOpener
{
public:
#ifndef Q_OS_WIN
    explicit DesktopUrlOpener(const QDBusConnection &bus = QDBusConnection::sessionBus());
#endif
    static bool isAllowed(const QUrl &url);
    bool open(const QUrl &url) override;

private:
#ifndef Q_OS_WIN
    QDBusConnection m_bus;
#endif
};
