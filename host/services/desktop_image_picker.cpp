/*
 * Offers the picture files this Qt build can decode in the program's own dialog and returns the
 * chosen path, empty when the dialog was dismissed.
 */
#include "desktop_image_picker.h"

#include "core/app_state.h"
#include "file_dialog.h"

#include <QImageReader>
#include <QStandardPaths>

QStringList DesktopImagePicker::patterns()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const QString f = QString::fromLatin1(format).toLower();
        // Keeps the intersection of this list and the installed image plugins, so a picture whose
        // plugin is absent is not offered.
        if (f == QLatin1String("png") || f == QLatin1String("jpg") || f == QLatin1String("jpeg") ||
            f == QLatin1String("webp") || f == QLatin1String("gif") || f == QLatin1String("bmp"))
            patterns.append(QStringLiteral("*.") + f);
    }
    return patterns;
}

QCoro::Task<QString> DesktopImagePicker::pickImage(bool fromCamera)
{
    if (fromCamera)
        co_return QString(); // never offered: hasCamera() is false
    FileDialogRequest request;
    // The pointer also turns null when the session is destroyed, which brings the default language
    // back.
    request.lang = m_state ? m_state->lang() : QStringLiteral("sw");
    request.mode = QFileDialog::AcceptOpen;
    request.titleKey = QStringLiteral("pick_picture_title");
    request.acceptKey = QStringLiteral("file_open");
    request.start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    request.filterKey = QStringLiteral("file_pictures");
    request.patterns = patterns();
    co_return co_await askForFile(request);
}
