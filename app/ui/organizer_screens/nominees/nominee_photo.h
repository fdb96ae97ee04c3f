#pragma once

#include <QString>

// A nominee's photo made ready to send: the file must be a picture this program can decode, and a large
// one is scaled down and encoded again, so that the upload stays small whatever the camera made.
namespace nominee_photo {

// The longest side of a photo as it is sent.
constexpr int maxSide = 1600;
// A file at most this big, in PNG or JPEG and within `maxSide`, goes as it is.
constexpr qint64 maxBytes = 900 * 1024;

struct Prepared
{
    QString path;     // the file to send: the picked one, or a smaller copy in the work folder
    QString errorKey; // the text key of the reason it cannot be sent ("" when it can)
};

// Reads the picked file; a copy, when one is needed, is written into `workDir` under the picked file's
// name (with the suffix of what it was encoded as).
Prepared prepare(const QString &path, const QString &workDir);

} // namespace nominee_photo
