#pragma once

#include "ui/organizer_screens/checkin/frame_source.h"

#include <QMediaCaptureSession>
#include <QPointer>
#include <QVideoSink>

class QCamera;

// The system's default camera as a source of pictures. No camera, a camera the system's privacy settings
// refuse, or one that fails while running: `failed`. Destroying the source releases the camera.
class CameraSource : public FrameSource
{
    Q_OBJECT

public:
    explicit CameraSource(QObject *parent = nullptr);
    ~CameraSource() override;

    void start() override;

private:
    void release();

    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    QPointer<QCamera> m_camera;
};
