#pragma once

#include "core/platform.h"

// Saving a file the program made: the program's save dialog (in the session's language, starting in the
// person's documents folder with the proposed name), then the bytes written whole or not at all.
class DesktopFileSaver : public FileSaver
{
public:
    QCoro::Task<Result> save(Request request, QByteArray data) override;
};

// The one instance the program installs.
DesktopFileSaver *desktopFileSaver();
