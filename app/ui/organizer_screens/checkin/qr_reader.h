#pragma once

#include <QString>
#include <QVideoFrame>

// Reads a QR code in a camera's picture. Runs on a worker thread; safe to call from several at once.
namespace qr_reader {

// The text of the QR code in the picture, or "" when there is none it can read. The brightness is read
// straight from the picture's memory for the layouts cameras deliver (YUV planes, packed YUV, 32-bit
// RGB); any other layout goes through Qt's conversion to an image first.
QString read(QVideoFrame frame);

} // namespace qr_reader
