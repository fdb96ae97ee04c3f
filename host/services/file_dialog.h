#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <QCoroTask>

// What a file dialog of the program asks: its texts are keys of the text table, shown in `lang`.
struct FileDialogRequest
{
    QString lang;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QString titleKey;
    QString acceptKey;
    // The folder to start in; for a save dialog, the proposed file's path.
    QString start;
    QString filterKey;
    QStringList patterns; // "*.png"
    QString defaultSuffix;
};

// Asks for a file in Qt's own dialog rather than the system's, so that its title, labels and buttons follow
// the program's language (a system dialog speaks the system's). The dialog lives until its answer has been
// read, then goes. The chosen path; empty when the person closed the dialog.
QCoro::Task<QString> askForFile(FileDialogRequest request);

// The dialog's filter line: "Pictures (*.png *.jpg)".
QString fileFilter(const QString &lang, const QString &filterKey, const QStringList &patterns);
