#include "url_opener.h"

#include <QDesktopServices>

bool DesktopUrlOpener::isAllowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

bool DesktopUrlOpener::open(const QUrl &url)
{
    if (!isAllowed(url)) {
        qWarning("Refused to open an address with the scheme \"%s\"", qPrintable(url.scheme()));
        return false;
    }
    return QDesktopServices::openUrl(url);
}
