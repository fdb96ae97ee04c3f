#include "url_opener.h"

#include <QDesktopServices>

bool DesktopUrlOpener::isAllowed(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        return !url.host().isEmpty();
    // The WhatsApp application's own form of the send-text link.
    return scheme == QLatin1String("whatsapp") && url.host() == QLatin1String("send");
}

bool DesktopUrlOpener::open(const QUrl &url)
{
    if (!isAllowed(url)) {
        qWarning("Refused to open an address with the scheme \"%s\"", qPrintable(url.scheme()));
        return false;
    }
    return QDesktopServices::openUrl(url);
}
