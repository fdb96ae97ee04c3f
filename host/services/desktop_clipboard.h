#pragma once

#include "core/platform.h"

// The desktop's clipboard (the application's own, shared with every other program).
class DesktopClipboard : public Clipboard
{
public:
    QString text() const override;
    void setText(const QString &text) override;
};

// The one instance the program installs.
DesktopClipboard *desktopClipboard();
