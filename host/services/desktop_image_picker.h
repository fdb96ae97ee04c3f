#pragma once

#include "core/platform.h"

#include <QPointer>

class AppState;

// Picking a picture on a desktop: a file dialog that shows image files. The program does not take
// photos itself, so it reports no camera and the screens say so.
class DesktopImagePicker : public ImagePicker
{
public:
    // The session whose language the dialog speaks; until then, the program's default language.
    void attach(const AppState *state) { m_state = state; }

    bool hasCamera() const override { return false; }
    QCoro::Task<QString> pickImage(bool fromCamera) override;

    // The picture formats this program can read, as the dialog's patterns ("*.png").
    static QStringList patterns();

private:
    QPointer<const AppState> m_state;
};
