#include "single_instance.h"

#include "core/app_links.h"
#include "peer_check.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

static_assert(SingleInstance::maxLineBytes == app_links::maxLength + 1);

namespace {

constexpr int connectMs = 1000;
constexpr int answerMs = 5000;
const QByteArray taken = "ok\n";

} // namespace

QString SingleInstance::defaultName()
{
    const QString chosen = qEnvironmentVariable("KELVORA_INSTANCE_NAME");
    if (!chosen.isEmpty())
        return chosen;
#ifdef Q_OS_WIN
    // Named pipes are seen by every user of the machine: the user's security identifier keeps each user's
    // apart (a user name can be taken by another machine's user), and both ends check the other's owner.
    const QString sid = peer_check::userSid();
    return sid.isEmpty() ? QString() : QStringLiteral("kelvora-") + sid;
#else
    // Only in a folder that is the user's alone (the runtime folder, made 0700 when the session has
    // none): a name in a shared folder can be taken by another user first.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty() || !peer_check::privateFolder(runtime))
        return {};
    return QDir(runtime).filePath(QStringLiteral("kelvora.socket"));
#endif
}

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listening() const
{
    return m_server && m_server->isListening();
}

SingleInstance::Outcome SingleInstance::begin(const QString &link)
{
    if (m_name.isEmpty()) {
        qWarning("Kelvora has no folder of the user's own for its one-program socket; a second start will "
                 "open a second window.");
        return First;
    }
    Outcome outcome = First;
    if (handOver(link, outcome))
        return outcome;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Room for a few connections waiting to be taken; the rest are refused by the system.
    m_server->setMaxPendingConnections(maxInFlight);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    if (!listen(link, outcome))
        return outcome;
    // Qt stops listening for good when it cannot take a connection (no descriptors left), and removes its
    // socket: listen again, once descriptors are free.
    auto *watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, [this] {
        if (!m_server->isListening())
            m_server->listen(m_name);
    });
    watch->start(m_relistenMs);
    return First;
}

// Listens on the name, replacing a crashed program's leftover socket; false when a program answered
// meanwhile (`outcome` then says whether it took the link).
bool SingleInstance::listen(const QString &link, Outcome &outcome)
{
    if (m_server->listen(m_name))
        return true;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Another start may have begun listening meanwhile; if nobody answers, the socket is a crashed
        // program's leftover.
        if (handOver(link, outcome))
            return false;
        QLocalServer::removeServer(m_name);
        if (m_server->listen(m_name))
            return true;
    }
    qWarning("Kelvora could not listen for later starts (%s); a second start will open a second window.",
             qPrintable(m_server->errorString()));
    return true;
}

// True when a program answered on the socket: `outcome` then says whether it took the link.
bool SingleInstance::handOver(const QString &link, Outcome &outcome)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(connectMs))
        return false;
    // The link goes only to a program of this user; whoever else listens there gets nothing.
    if (!peer_check::serverIsThisUser(socket)) {
        qWarning("Kelvora's one-program socket belongs to someone else; this program runs on its own.");
        socket.abort();
        outcome = First;
        return false;
    }
    socket.write(link.toUtf8() + '\n');
    socket.waitForBytesWritten(answerMs);
    QByteArray answer;
    while (answer.size() < taken.size() && socket.waitForReadyRead(answerMs))
        answer += socket.readAll();
    outcome = answer == taken ? HandedOver : Refused;
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::serve(QLocalSocket *socket)
{
    socket->setParent(this);
    // Only this user's programs hand links over, and only a few at a time: more would hold descriptors
    // the program needs.
    if (m_inFlight >= maxInFlight || !peer_check::clientIsThisUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_inFlight;
    connect(socket, &QObject::destroyed, this, [this] { --m_inFlight; });
    // Each connection gets one line within the time-out; then it is closed, whatever it sent.
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    deadline->start(m_lineTimeoutMs);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->setReadBufferSize(maxLineBytes + 1);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() >= maxLineBytes) {
                socket->abort(); // longer than any link
                socket->deleteLater();
            }
            return;
        }
        QByteArray line = socket->readLine(maxLineBytes + 1);
        socket->disconnect(this);
        if (!line.endsWith('\n')) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        socket->write(taken);
        socket->disconnectFromServer();
        emit received(QString::fromUtf8(line));
    });
}
