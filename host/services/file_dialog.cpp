#include "file_dialog.h"

#include "core/i18n.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <memory>

namespace {

// The dialog is deleted from the event loop: its answer is read while its own signal is being delivered.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace

QString fileFilter(const QString &lang, const QString &filterKey, const QStringList &patterns)
{
    return QStringLiteral("%1 (%2)").arg(i18n::tr(lang, filterKey), patterns.join(QLatin1Char(' ')));
}

QCoro::Task<QString> askForFile(FileDialogRequest request)
{
    // Not deleted on close: a dialog that deletes itself when it closes is gone before the answer is read,
    // and the queued resumption of this coroutine goes with it.
    std::unique_ptr<QFileDialog, DeleteLater> dialog(new QFileDialog);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowTitle(i18n::tr(request.lang, request.titleKey));
    dialog->setAcceptMode(request.mode);
    dialog->setFileMode(request.mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setLabelText(QFileDialog::Accept, i18n::tr(request.lang, request.acceptKey));
    dialog->setLabelText(QFileDialog::Reject, i18n::tr(request.lang, QStringLiteral("cancel")));
    dialog->setLabelText(QFileDialog::LookIn, i18n::tr(request.lang, QStringLiteral("file_look_in")));
    dialog->setLabelText(QFileDialog::FileName, i18n::tr(request.lang, QStringLiteral("file_name")));
    dialog->setLabelText(QFileDialog::FileType, i18n::tr(request.lang, QStringLiteral("file_type")));
    if (!request.patterns.isEmpty())
        dialog->setNameFilter(fileFilter(request.lang, request.filterKey, request.patterns));
    if (!request.defaultSuffix.isEmpty())
        dialog->setDefaultSuffix(request.defaultSuffix);
    if (request.mode == QFileDialog::AcceptSave)
        dialog->selectFile(request.start);
    else
        dialog->setDirectory(request.start);
    // Over the program's window, which it blocks while it is open.
    if (QWindow *owner = QGuiApplication::focusWindow()) {
        dialog->winId();
        if (QWindow *own = dialog->windowHandle())
            own->setTransientParent(owner);
    }
    dialog->open();
    const int result = co_await qCoro(dialog.get(), &QFileDialog::finished);
    if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return QString();
    co_return dialog->selectedFiles().constFirst();
}
