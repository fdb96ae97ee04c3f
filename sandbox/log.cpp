#include "log.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>

namespace {
QFile *logFile = nullptr;
}

namespace Log {

bool open(const QString &path)
{
    auto *file = new QFile(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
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
