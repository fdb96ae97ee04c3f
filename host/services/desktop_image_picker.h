#pragma once

#include "core/platform.h"

// Picking a picture on a desktop: a file dialog that shows image files. The program does not take
// photos itself, so it reports no camera and the screens say so.
class DesktopImagePicker : public ImagePicker
{
public:
    bool hasCamera() const override { return false; }
    QCoro::Task<QString> pickImage(bool fromCamera) override;

    // The dialog's filter: the picture formats this program can read.
    static QString nameFilter();
};
