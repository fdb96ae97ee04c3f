#pragma once

#include "core/platform.h"

#include <QPointer>

class AppState;
class Toasts;

// Sharing on a desktop, which has no share sheet: the text and the picture go to the clipboard, ready to
// paste into a chat, and a save dialog offers to keep the picture as a file. Afterwards a toast tells the
// person what happened: where the picture was saved, and that the picture and text are copied.
class DesktopSharer : public Sharer
{
public:
    // The session's language for the dialog and the message, and the toasts that show the message; until
    // then the dialog speaks the program's default language and nothing is shown afterwards.
    void attach(const AppState *state, Toasts *toasts);

    // True once the picture and text are on the clipboard, whatever became of the file: the toast says
    // which. (A false answer would make the caller show its own, less precise, failure message.)
    QCoro::Task<bool> share(QByteArray data, QString fileName, QString mimeType, QString text) override;

    // Puts the text, and the picture when `data` is one, on the clipboard.
    static void copyToClipboard(const QByteArray &data, const QString &mimeType, const QString &text);
    // Writes the file; false when it could not be written.
    static bool save(const QString &path, const QByteArray &data);

    enum class Saved { No, Yes, Failed };
    // The message shown once the dialog has closed, and whether it is good news.
    static QPair<QString, bool> outcome(const QString &lang, Saved saved, const QString &path);

private:
    QString lang() const;

    QPointer<const AppState> m_state;
    QPointer<Toasts> m_toasts;
};
