#include "desktop_sharer.h"

#include <QClipboard>
#include <QCoroSignal>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

void DesktopSharer::copyToClipboard(const QByteArray &data, const QString &mimeType, const QString &text)
{
    auto *mime = new QMimeData;
    mime->setText(text);
    if (mimeType.startsWith(QLatin1String("image/"))) {
        const QImage picture = QImage::fromData(data);
        if (!picture.isNull())
            mime->setImageData(picture);
    }
    QGuiApplication::clipboard()->setMimeData(mime);
}

bool DesktopSharer::save(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(data);
    return file.commit();
}

QCoro::Task<bool> DesktopSharer::share(QByteArray data, QString fileName, QString mimeType, QString text)
{
    copyToClipboard(data, mimeType, text);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    QPointer<QFileDialog> dialog = new QFileDialog(nullptr, QString(), folder + QLatin1Char('/') + fileName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (mimeType.startsWith(QLatin1String("image/")))
        dialog->setMimeTypeFilters({mimeType});
    dialog->open();
    const int result = co_await qCoro(dialog.get(), &QFileDialog::finished);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return true; // closing the dialog is the user's choice, not a failure
    const QString path = dialog->selectedFiles().constFirst();
    co_return save(path, data);
}
