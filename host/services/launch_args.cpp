#include "launch_args.h"

namespace launch_args {

namespace {

// What no link holds, and what a shell or the Windows command line would split or quote on: quotes,
// white space, control characters; anything beyond ASCII too (where other spaces and line breaks live).
QString linkProblem(const QByteArray &link)
{
    if (link.isEmpty())
        return QStringLiteral("the link is empty");
    if (link.startsWith('-'))
        return QStringLiteral("the link is an option");
    for (const char c : link) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f)
            return QStringLiteral("the link holds white space, a control character or a character beyond ASCII");
        if (c == '"' || c == '\'')
            return QStringLiteral("the link holds a quote");
    }
    return {};
}

} // namespace

Start read(const QList<QByteArray> &args)
{
    const qsizetype at = args.indexOf(QByteArray(handlerOption));
    if (at < 0)
        return {};
    Start start;
    start.kind = Start::Refused;
    if (at != 1 || args.count(QByteArray(handlerOption)) != 1)
        start.problem = QStringLiteral("%1 must come first, once").arg(QLatin1String(handlerOption));
    else if (args.size() != 3)
        start.problem = QStringLiteral("%1 takes one link and nothing after it").arg(QLatin1String(handlerOption));
    else
        start.problem = linkProblem(args.at(2));
    if (start.problem.isEmpty()) {
        start.kind = Start::Handler;
        start.link = QString::fromLatin1(args.at(2));
    }
    return start;
}

Start read(int argc, char **argv)
{
    QList<QByteArray> args;
    for (int i = 0; i < argc; ++i)
        args.append(QByteArray(argv[i]));
    return read(args);
}

} // namespace launch_args
