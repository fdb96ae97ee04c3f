#include "peer_check.h"

#include <QFile>
#include <QLocalSocket>

#ifdef Q_OS_WIN
#include <windows.h>

#include <sddl.h>

#include <memory>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace peer_check {

#ifdef Q_OS_WIN

namespace {

// The user of a process's token; null when it cannot be read.
std::unique_ptr<char[]> tokenUser(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return nullptr;
    HANDLE token = nullptr;
    const bool opened = OpenProcessToken(process, TOKEN_QUERY, &token);
    CloseHandle(process);
    if (!opened)
        return nullptr;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::unique_ptr<char[]> user(size ? new char[size] : nullptr);
    const bool read = user && GetTokenInformation(token, TokenUser, user.get(), size, &size);
    CloseHandle(token);
    return read ? std::move(user) : nullptr;
}

bool processIsThisUser(DWORD processId)
{
    const auto theirs = tokenUser(processId);
    const auto mine = tokenUser(GetCurrentProcessId());
    return theirs && mine &&
           EqualSid(reinterpret_cast<TOKEN_USER *>(theirs.get())->User.Sid,
                    reinterpret_cast<TOKEN_USER *>(mine.get())->User.Sid);
}

} // namespace

bool serverIsThisUser(const QLocalSocket &socket)
{
    ULONG processId = 0;
    return GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(socket.socketDescriptor()), &processId) &&
           processIsThisUser(processId);
}

bool clientIsThisUser(const QLocalSocket &socket)
{
    ULONG processId = 0;
    return GetNamedPipeClientProcessId(reinterpret_cast<HANDLE>(socket.socketDescriptor()), &processId) &&
           processIsThisUser(processId);
}

bool privateFolder(const QString &)
{
    return true;
}

QString userSid()
{
    const auto user = tokenUser(GetCurrentProcessId());
    if (!user)
        return {};
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(user.get())->User.Sid, &text))
        return {};
    const QString sid = QString::fromWCharArray(text);
    LocalFree(text);
    return sid;
}

#else

namespace {

// The user of the process at the other end: for a client, the one that listened; for the server, the one
// that connected.
bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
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
    return stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

#endif

} // namespace peer_check
