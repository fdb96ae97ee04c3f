/*
 * Compares the user at the other end of a local socket with the user this program runs as. On
 * Windows the pipe yields a process id and win_host compares the owners of the two processes;
 * elsewhere the socket itself is asked for its peer's user. A lookup that fails counts as another
 * user.
 */
#include "peer_check.h"

#include <QFile>
#include <QLocalSocket>

#ifdef Q_OS_WIN
#include "win_host.h"
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace peer_check {

#ifdef Q_OS_WIN

bool serverIsThisUser(const QLocalSocket &socket)
{
    return win_host::processIsThisUser(
        win_host::pipeServerProcess(reinterpret_cast<HANDLE>(socket.socketDescriptor())));
}

bool clientIsThisUser(const QLocalSocket &socket)
{
    return win_host::processIsThisUser(
        win_host::pipeClientProcess(reinterpret_cast<HANDLE>(socket.socketDescriptor())));
}

bool privateFolder(const QString &)
{
    return true;
}

QString userSid()
{
    return QString::fromStdWString(win_host::userSid());
}

#else

namespace {

// The user of the process at the other end: for a client, the one that listened; for the server, the one
// that connected.
bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // The size is checked as well, so that a short answer cannot leave the zeroed uid to match a
    // program run as root.
    return getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == geteuid();
}

} // namespace

bool serverIsThisUser(const QLocalSocket &socket)
{
    return peerIsThisUser(socket);
}

bool clientIsThisUser(const QLocalSocket &socket)
{
    return peerIsThisUser(socket);
}

bool privateFolder(const QString &path)
{
    struct stat info
    {
    };
    // A mode of 0700 passes; 0750 leaves 050 under the mask and fails.
    return stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

#endif

} // namespace peer_check
