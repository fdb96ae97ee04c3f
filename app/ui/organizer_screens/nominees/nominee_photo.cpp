#include "ui/organizer_screens/nominees/nominee_photo.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

namespace nominee_photo {

Prepared prepare(const QString &path, const QString &workDir)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return {{}, QStringLiteral("photo_unreadable")};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format().toLower();
    if (format.isEmpty())
        return {{}, QStringLiteral("photo_not_image")};
    const QSize size = reader.size();
    const bool sendable = format == "png" || format == "jpeg" || format == "jpg";
    if (sendable && size.isValid() && qMax(size.width(), size.height()) <= maxSide && info.size() <= maxBytes) {
        // Decoded whole once, so that a file that only starts like a picture is refused too.
        if (reader.read().isNull())
            return {{}, QStringLiteral("photo_not_image")};
        return {path, {}};
    }
    // A large picture is decoded at the size it is sent at where the format can (JPEG does it cheaply).
    if (size.isValid() && qMax(size.width(), size.height()) > maxSide)
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {{}, QStringLiteral("photo_not_image")};
    if (qMax(image.width(), image.height()) > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    const bool alpha = image.hasAlphaChannel();
    const QString name = info.completeBaseName() + (alpha ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    const QString out =
        QDir(workDir).filePath(name.startsWith(QLatin1Char('.')) ? QStringLiteral("photo") + name : name);
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, alpha ? "PNG" : "JPEG", alpha ? -1 : 85) ||
        !file.commit())
        return {{}, QStringLiteral("photo_unreadable")};
    return {out, {}};
}

} // namespace nominee_photo
