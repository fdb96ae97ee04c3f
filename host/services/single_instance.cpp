#include "single_instance.h"

#include "core/app_links.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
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
    // Named pipes are seen by every user of the machine: the user's name keeps each user's apart, and
    // the server lets only its own user in.
    QString user = qEnvironmentVariable("USERNAME");
    user.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QStringLiteral("kelvora-") + user;
#else
    // The runtime folder is the user's own (made 0700 when the session has none).
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QStringLiteral("kelvora.socket"));
    return QStringLiteral("kelvora-") + qEnvironmentVariable("USER");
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
    Outcome outcome = First;
    if (handOver(link, outcome))
        return outcome;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    if (m_server->listen(m_name))
        return First;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Another start may have begun listening meanwhile; if nobody answers, the socket is a crashed
        // program's leftover.
        if (handOver(link, outcome))
            return outcome;
        QLocalServer::removeServer(m_name);
        if (m_server->listen(m_name))
            return First;
    }
    qWarning("Kelvora could not listen for later starts (%s); a second start will open a second window.",
             qPrintable(m_server->errorString()));
    return First;
}

// True when a program answered on the socket: `outcome` then says whether it took the link.
bool SingleInstance::handOver(const QString &link, Outcome &outcome)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(connectMs))
        return false;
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
