#pragma once

#include <QString>

class QLocalSocket;

// Who is at the other end of the one-program socket: the link goes only between programs of one user.
namespace peer_check {

// For the starting program: whether the program listening on the socket runs as this user.
bool serverIsThisUser(const QLocalSocket &socket);
// For the listening program: whether the program that connected runs as this user.
bool clientIsThisUser(const QLocalSocket &socket);

// Whether `path` is a folder that this user owns and nobody else may enter (on Windows always true).
bool privateFolder(const QString &path);

#ifdef Q_OS_WIN
// This user's security identifier as text ("S-1-5-21-..."), empty when it cannot be read.
QString userSid();
#endif

} // namespace peer_check
