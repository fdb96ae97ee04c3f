#include "desktop_image_picker.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>

QString DesktopImagePicker::nameFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const QString f = QString::fromLatin1(format).toLower();
        if (f == QLatin1String("png") || f == QLatin1String("jpg") || f == QLatin1String("jpeg") ||
            f == QLatin1String("webp") || f == QLatin1String("gif") || f == QLatin1String("bmp"))
            patterns.append(QStringLiteral("*.") + f);
    }
    return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QCoro::Task<QString> DesktopImagePicker::pickImage(bool fromCamera)
{
    if (fromCamera)
        co_return QString(); // never offered: hasCamera() is false
    QPointer<QFileDialog> dialog =
        new QFileDialog(nullptr, QString(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(nameFilter());
    dialog->open();
    const int result = co_await qCoro(dialog.get(), &QFileDialog::finished);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return QString();
    co_return dialog->selectedFiles().constFirst();
}
