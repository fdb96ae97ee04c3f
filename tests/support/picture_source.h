#pragma once

// A camera for the tests: pictures from the files of tests/support/data/checkin/, handed to the ticket
// scanner as video frames in the layouts cameras deliver, through the same signal the camera uses.

#include "ui/organizer_screens/checkin/frame_source.h"

#include <QImage>
#include <QString>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <cstring>

// `image` as a video frame in `format` (NV12, YUYV, BGRA8888, ARGB8888 or RGBX8888). The YUV layouts
// carry the picture's brightness and a neutral colour.
inline QVideoFrame frameOf(const QImage &image, QVideoFrameFormat::PixelFormat format)
{
    const QSize size(image.width() & ~1, image.height() & ~1);
    QVideoFrame frame(QVideoFrameFormat(size, format));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        uchar *row = frame.bits(0) + y * frame.bytesPerLine(0);
        const uchar *g = grey.constScanLine(y);
        const QRgb *c = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            switch (format) {
            case QVideoFrameFormat::Format_NV12:
                row[x] = g[x];
                break;
            case QVideoFrameFormat::Format_YUYV:
                row[2 * x] = g[x];
                row[2 * x + 1] = 128;
                break;
            case QVideoFrameFormat::Format_BGRA8888: {
                const uchar px[4] = {uchar(qBlue(c[x])), uchar(qGreen(c[x])), uchar(qRed(c[x])), 255};
                std::memcpy(row + 4 * x, px, 4);
                break;
            }
            case QVideoFrameFormat::Format_ARGB8888: {
                const uchar px[4] = {255, uchar(qRed(c[x])), uchar(qGreen(c[x])), uchar(qBlue(c[x]))};
                std::memcpy(row + 4 * x, px, 4);
                break;
            }
            case QVideoFrameFormat::Format_RGBX8888: {
                const uchar px[4] = {uchar(qRed(c[x])), uchar(qGreen(c[x])), uchar(qBlue(c[x])), 255};
                std::memcpy(row + 4 * x, px, 4);
                break;
            }
            default:
                frame.unmap();
                return {};
            }
        }
    }
    if (format == QVideoFrameFormat::Format_NV12) {
        for (int y = 0; y < size.height() / 2; ++y)
            std::memset(frame.bits(1) + y * frame.bytesPerLine(1), 128, size_t(size.width()));
    }
    frame.unmap();
    return frame;
}

inline QString picturePath(const QString &file)
{
    return QStringLiteral(KELVORA_TEST_DATA "/checkin/") + file;
}

class PictureSource : public FrameSource
{
    Q_OBJECT

public:
    using FrameSource::FrameSource;

    // No camera: `start` fails as the camera's does (after it returns).
    bool noCamera = false;
    int starts = 0;

    void start() override
    {
        ++starts;
        if (noCamera)
            QMetaObject::invokeMethod(this, &FrameSource::failed, Qt::QueuedConnection);
    }

    // Shows the picture in `file` to the camera.
    void show(const QString &file, QVideoFrameFormat::PixelFormat format = QVideoFrameFormat::Format_NV12)
    {
        showImage(QImage(picturePath(file)), format);
    }
    void showImage(const QImage &picture, QVideoFrameFormat::PixelFormat format = QVideoFrameFormat::Format_NV12)
    {
        emit frameArrived(frameOf(picture, format));
    }
};
