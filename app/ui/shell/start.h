#pragma once

#include "ui/common/screen.h"

#include <QtQml/qqmlregistration.h>

// The start view: which one of its four faces the session calls for.
class Start : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Face face READ face NOTIFY changed)

public:
    enum Face {
        Splash,  // the first start is running
        Update,  // the service wants a newer program; nothing else can be reached
        Running, // the shell
        Failed,  // the start failed: its message and "try again"
    };
    Q_ENUM(Face)

    using Screen::Screen;

    Face face() const;

    // Starts the session again after a failure; the panel stays as it is until that attempt ends.
    Q_INVOKABLE void startAgain();

signals:
    void changed();

protected:
    void start() override;
};
