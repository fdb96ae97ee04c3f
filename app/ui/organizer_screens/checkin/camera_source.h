#pragma once

#include "ui/organizer_screens/checkin/frame_source.h"

#include <QPointer>
#include <QVideoSink>

#include <memory>

class QCamera;
class QMediaCaptureSession;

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

    QVideoSink m_sink;
    // Made once there is a camera: without one, the media back end has nothing to set up.
    std::unique_ptr<QMediaCaptureSession> m_session;
    QPointer<QCamera> m_camera;
};
