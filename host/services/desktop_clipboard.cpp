/*
 * Passes text straight to and from QGuiApplication's clipboard; the shared object is created on
 * first use.
 */
#include "desktop_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

QString DesktopClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

void DesktopClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

DesktopClipboard *desktopClipboard()
{
    static DesktopClipboard clipboard;
    return &clipboard;
}
