#include "log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
QFile *logFile = nullptr;
}

namespace Log {

bool open(const QString &path)
{
    auto *file = new QFile(path);
    // Append to a log file; a device such as /dev/null is only written to.
    const QIODevice::OpenMode mode = QFileInfo(path).isFile() || !QFileInfo::exists(path)
                                         ? QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text
                                         : QIODevice::WriteOnly | QIODevice::Text;
    if (!file->open(mode)) {
        delete file;
        return false;
    }
    logFile = file;
    return true;
}

void line(const QString &text)
{
    const QByteArray out =
        (QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz ")) + text + QLatin1Char('\n')).toUtf8();
    if (logFile) {
        logFile->write(out);
        logFile->flush();
    } else {
        std::fwrite(out.constData(), 1, size_t(out.size()), stderr);
        std::fflush(stderr);
    }
}

} // namespace Log
