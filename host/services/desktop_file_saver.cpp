/*
 * Lets the person choose a path in the program's own dialog, then has DesktopSharer::save write
 * the bytes there. An empty path ends as Cancelled with nothing written; otherwise the result
 * carries the path in the platform's notation, whether the write worked or not.
 */
#include "desktop_file_saver.h"

#include "desktop_sharer.h"
#include "file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QCoro::Task<FileSaver::Result> DesktopFileSaver::save(Request request, QByteArray data)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The platform may name a documents folder that does not exist.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);

    FileDialogRequest dialog;
    dialog.lang = request.lang;
    dialog.mode = QFileDialog::AcceptSave;
    dialog.titleKey = request.titleKey;
    dialog.acceptKey = QStringLiteral("save");
    dialog.start = folder + QLatin1Char('/') + request.fileName;
    // With the suffix "pdf" the pattern is "*.pdf".
    if (!request.suffix.isEmpty()) {
        dialog.filterKey = request.filterKey;
        dialog.patterns = QStringList{QStringLiteral("*.") + request.suffix};
        dialog.defaultSuffix = request.suffix;
    }
    const QString path = co_await askForFile(dialog);
    if (path.isEmpty())
        co_return Result{Outcome::Cancelled, QString()};
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(path));
    co_return Result{DesktopSharer::save(path, data) ? Outcome::Saved : Outcome::Failed, shown};
}

DesktopFileSaver *desktopFileSaver()
{
    static DesktopFileSaver saver;
    return &saver;
}
