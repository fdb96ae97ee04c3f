#pragma once

#include <QObject>
#include <QVideoFrame>

// Where the ticket scanner's pictures come from: the computer's camera in the program (`CameraSource`),
// pictures from files in the tests. The scanner makes a source when scanning starts and destroys it when
// scanning stops, which releases the device.
class FrameSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts delivering pictures; `failed` (possibly at once) when there is no camera or the system
    // refuses it.
    virtual void start() = 0;

signals:
    void frameArrived(const QVideoFrame &frame);
    void failed();
};
