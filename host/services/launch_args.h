#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The command line as the program is given it, read before the application object exists. A start by
// the desktop's link handler carries the handler option and then the link, which comes from whoever made
// the link: Qt would honour its own options inside it (`-platform`, `-platformpluginpath`, wherever they
// stand, even after `--`), so such a start hands Qt only the program's name.
namespace launch_args {

// The option the link handler registrations (the desktop entry, the Windows registry) put before the link.
inline constexpr char handlerOption[] = "--open-link";

struct Start
{
    enum Kind {
        Ordinary, // started by hand: Qt and the program read the command line as usual
        Handler,  // started for a link: `link` is the one thing taken from the command line
        Refused,  // a handler start with more than a link, or a link no link can be: `problem` says why
    };
    Kind kind = Ordinary;
    QString link;
    QString problem;
};

// `args` as main receives them, the program's name first.
Start read(const QList<QByteArray> &args);
Start read(int argc, char **argv);

} // namespace launch_args
