#include "log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

QFile *logFile = nullptr;

// Text from requests (paths, actions) goes into the log: a control character, a line or paragraph
// separator or an invisible format character in it is written as an escape, so that no request
// can start a line of its own (a made-up "SMS to ...: code ..." line) or rewrite the terminal.
QString printable(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            if (c == QLatin1Char('\n'))
                out += QLatin1String("\\n");
            else if (c == QLatin1Char('\r'))
                out += QLatin1String("\\r");
            else if (c == QLatin1Char('\t'))
                out += QLatin1String("\\t");
            else
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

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
        (QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz ")) + printable(text) + QLatin1Char('\n'))
            .toUtf8();
    if (logFile) {
        logFile->write(out);
        logFile->flush();
    } else {
        std::fwrite(out.constData(), 1, size_t(out.size()), stderr);
        std::fflush(stderr);
    }
}

} // namespace Log
