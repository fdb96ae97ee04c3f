#pragma once

#include "core/platform.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

class Screen;

// Saving a file the program made (results, a member list) where the person chooses.
namespace file_export {

// Hands `data` to the platform's save dialog, then tells by a toast of `screen` where the file went
// (`savedKey`, with {path}) or that it could not be written (`failedKey`); a cancel says nothing. True
// once the file is written. The screen may go meanwhile (nothing is toasted then).
QCoro::Task<bool> save(Screen *screen, FileSaver::Request request, QByteArray data, QString savedKey,
                       QString failedKey);

} // namespace file_export
