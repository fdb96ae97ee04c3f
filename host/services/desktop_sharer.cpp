/*
 * Sharing copies first and offers a file second: share() fills the clipboard, awaits the save
 * dialog, writes the file if a path was chosen, and turns the result into a toast through
 * outcome(). The language and toasts come from attach() through pointers that turn null when their
 * objects die.
 */
#include "desktop_sharer.h"

#include "core/app_state.h"
#include "core/i18n.h"
#include "file_dialog.h"
#include "ui/common/toasts.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>

void DesktopSharer::attach(const AppState *state, Toasts *toasts)
{
    m_state = state;
    m_toasts = toasts;
}

QString DesktopSharer::lang() const
{
    return m_state ? m_state->lang() : QStringLiteral("sw");
}

void DesktopSharer::copyToClipboard(const QByteArray &data, const QString &mimeType, const QString &text)
{
    // The clipboard takes ownership of this object, so it is not deleted here.
    auto *mime = new QMimeData;
    mime->setText(text);
    if (mimeType.startsWith(QLatin1String("image/"))) {
        const QImage picture = QImage::fromData(data);
        // Bytes that do not decode leave just the text on the clipboard.
        if (!picture.isNull())
            mime->setImageData(picture);
    }
    QGuiApplication::clipboard()->setMimeData(mime);
}

bool DesktopSharer::save(const QString &path, const QByteArray &data)
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure leaves
    // an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result needs no check here: after a failed write, commit() returns false.
    file.write(data);
    return file.commit();
}

QPair<QString, bool> DesktopSharer::outcome(const QString &lang, Saved saved, const QString &path)
{
    const TextParams where{{QStringLiteral("path"), QDir::toNativeSeparators(QDir::cleanPath(path))}};
    switch (saved) {
    case Saved::Yes:
        return {i18n::tr(lang, QStringLiteral("share_saved"), where), true};
    case Saved::Failed:
        return {i18n::tr(lang, QStringLiteral("share_not_saved"), where), false};
    case Saved::No:
        break;
    }
    return {i18n::tr(lang, QStringLiteral("share_copied")), true};
}

QCoro::Task<bool> DesktopSharer::share(QByteArray data, QString fileName, QString mimeType, QString text)
{
    // Done before the dialog opens, so cancelling it still leaves the copy ready to paste.
    copyToClipboard(data, mimeType, text);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);

    FileDialogRequest request;
    request.lang = lang();
    request.mode = QFileDialog::AcceptSave;
    request.titleKey = QStringLiteral("share_save_title");
    request.acceptKey = QStringLiteral("save");
    request.start = folder + QLatin1Char('/') + fileName;
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    // "image/png" gives "png" and the pattern "*.png"; an unknown type gives an empty suffix, and
    // the dialog then has no filter.
    request.defaultSuffix = type.preferredSuffix();
    if (!request.defaultSuffix.isEmpty()) {
        request.filterKey = mimeType.startsWith(QLatin1String("image/")) ? QStringLiteral("file_pictures")
                                                                         : QStringLiteral("file_files");
        request.patterns = QStringList{QStringLiteral("*.") + request.defaultSuffix};
    }
    const QString path = co_await askForFile(request);

    Saved saved = Saved::No;
    if (!path.isEmpty())
        saved = save(path, data) ? Saved::Yes : Saved::Failed;
    // The session may have ended while the dialog was open (the program closing).
    if (m_toasts) {
        // The language is asked again, as it may have changed while the dialog was open.
        const auto [message, ok] = outcome(lang(), saved, path);
        m_toasts->show(message, ok);
    }
    co_return true;
}
