#include "ui/organizer_screens/checkin/camera_source.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>

CameraSource::CameraSource(QObject *parent)
    : FrameSource(parent)
{
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, &FrameSource::frameArrived);
}

CameraSource::~CameraSource()
{
    release();
}

void CameraSource::start()
{
    if (m_camera)
        return;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        // Told after `start` returns, as a refusal by the system would be.
        QMetaObject::invokeMethod(this, &FrameSource::failed, Qt::QueuedConnection);
        return;
    }
    m_camera = new QCamera(device, this);
    // A camera that the privacy settings refuse, or that another program holds, reports an error when
    // it is started (Windows) or cannot be opened at all (Linux).
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error) {
        if (error == QCamera::NoError)
            return;
        release();
        emit failed();
    });
    if (!m_session) {
        m_session = std::make_unique<QMediaCaptureSession>();
        m_session->setVideoSink(&m_sink);
    }
    m_session->setCamera(m_camera);
    m_camera->start();
}

void CameraSource::release()
{
    if (!m_camera)
        return;
    m_session->setCamera(nullptr);
    m_camera->stop();
    // Not deleted at once: this may run inside the camera's own signal.
    m_camera->deleteLater();
    m_camera = nullptr;
}
