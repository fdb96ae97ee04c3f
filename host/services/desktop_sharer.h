#pragma once

#include "core/platform.h"

// Sharing on a desktop, which has no share sheet: the text and the picture go to the clipboard, ready to
// paste into a chat, and a save dialog offers to keep the picture as a file.
class DesktopSharer : public Sharer
{
public:
    QCoro::Task<bool> share(QByteArray data, QString fileName, QString mimeType, QString text) override;

    // Puts the text, and the picture when `data` is one, on the clipboard.
    static void copyToClipboard(const QByteArray &data, const QString &mimeType, const QString &text);
    // Writes the file; false when it could not be written.
    static bool save(const QString &path, const QByteArray &data);
};
