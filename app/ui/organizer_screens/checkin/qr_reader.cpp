#include "ui/organizer_screens/checkin/qr_reader.h"

#include <QImage>
#include <QScopeGuard>

#include <ZXing/ReadBarcode.h>

#include <optional>

namespace qr_reader {

namespace {

using ZXing::ImageFormat;
using ZXing::ImageView;

// The brightness of a mapped picture as zxing sees it, without copying; nothing for a layout it cannot
// read in place.
std::optional<ImageView> viewOf(const QVideoFrame &frame)
{
    const int w = frame.width();
    const int h = frame.height();
    const uchar *bits = frame.bits(0);
    const int stride = frame.bytesPerLine(0);
    if (!bits || w <= 0 || h <= 0 || stride <= 0)
        return std::nullopt;
    const auto lum = [&](int offset, int pixStride) {
        return ImageView(bits + offset, w, h, ImageFormat::Lum, stride, pixStride);
    };
    switch (frame.pixelFormat()) {
    // The first plane is the brightness, one byte a pixel.
    case QVideoFrameFormat::Format_Y8:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
        return lum(0, 1);
    // Two bytes a pixel, little-endian: the high byte is the brightness.
    case QVideoFrameFormat::Format_Y16:
    case QVideoFrameFormat::Format_P010:
    case QVideoFrameFormat::Format_P016:
        return lum(1, 2);
    // Packed YUV: Y U Y V, U Y V Y, A Y U V.
    case QVideoFrameFormat::Format_YUYV:
        return lum(0, 2);
    case QVideoFrameFormat::Format_UYVY:
        return lum(1, 2);
    case QVideoFrameFormat::Format_AYUV:
    case QVideoFrameFormat::Format_AYUV_Premultiplied:
        return lum(1, 4);
    // 32-bit colour, named by the order of its bytes in memory.
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        return ImageView(bits, w, h, ImageFormat::XRGB, stride);
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        return ImageView(bits, w, h, ImageFormat::BGRX, stride);
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        return ImageView(bits, w, h, ImageFormat::XBGR, stride);
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        return ImageView(bits, w, h, ImageFormat::RGBX, stride);
    default:
        return std::nullopt;
    }
}

QString decode(const ImageView &view)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // A ticket held up to a laptop's camera is small, tilted and often a little out of focus.
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setTryDownscale(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    // zxing-cpp 1.4 chooses what `text()` returns by a macro (ZX_USE_UTF8); an inline function must be the
    // same in every part linked together (the poster tests read codes too), so this stays the default.
    return result.isValid() ? QString::fromStdWString(result.text()) : QString();
}

} // namespace

QString read(QVideoFrame frame)
{
    if (!frame.isValid())
        return {};
    if (frame.map(QVideoFrame::ReadOnly)) {
        const auto unmap = qScopeGuard([&frame] { frame.unmap(); });
        if (const std::optional<ImageView> view = viewOf(frame))
            return decode(*view);
    }
    // Compressed pictures (a camera that sends JPEG) and layouts not read above.
    const QImage grey = frame.toImage().convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return {};
    return decode(ImageView(grey.constBits(), grey.width(), grey.height(), ImageFormat::Lum, int(grey.bytesPerLine())));
}

} // namespace qr_reader
