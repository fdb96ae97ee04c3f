#pragma once

#include <QByteArray>
#include <QImage>

namespace png_writer {

// `image` as an 8-bit RGB PNG (any alpha is dropped), quicker than the image writer's: each row is
// filtered with "Sub" (the difference from the pixel on its left), and the rows are deflated at zlib's
// fastest level in `parts` runs side by side (at most one per row; 0 for one per core, four at most),
// joined into one zlib stream. Empty for an empty image or when zlib fails.
QByteArray encodeRgb(const QImage &image, int parts = 0);

} // namespace png_writer
