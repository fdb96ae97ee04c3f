/*
 * Runs an HTTP/1.1 server on loopback whose answers a test sets beforehand. baseUrl() starts it on
 * first use; onConnection() takes the sockets, onReadable() gathers bytes per socket until a whole
 * request is there, records it and passes it to answer(), which picks the reply by key and sends
 * it at once or after a delay. script() and answer() share m_scripts and m_lastUsed: the first
 * fills a key's queue, the second consumes it but keeps the last reply. The work is driven by
 * socket signals, so the event loop must run for requests to be seen.
 */
#include "scripted_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace {

// Closes with a reset instead of an orderly close: a zero linger time makes the close send RST.
void resetConnection(QTcpSocket *socket)
{
    // abort() throws away what still sits in the socket's write buffer, so that is handed to the
    // system first. The option also has to be set before abort(), while the descriptor is still
    // open.
    socket->flush();
    linger off{1, 0};
    ::setsockopt(socket->socketDescriptor(), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&off), sizeof off);
    socket->abort();
}

} // namespace

QByteArray ScriptedServer::Request::header(const QByteArray &name) const
{
    // The first match wins. A missing header and one with an empty value both give an empty array;
    // hasHeader() tells them apart.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool ScriptedServer::Request::hasHeader(const QByteArray &name) const
{
    for (const auto &pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QList<QPair<QString, QString>> ScriptedServer::Request::decodePairs(const QByteArray &encoded)
{
    QList<QPair<QString, QString>> out;
    for (const QByteArray &item : encoded.split('&')) {
        if (item.isEmpty())
            continue;
        const qsizetype eq = item.indexOf('=');
        QByteArray name = eq < 0 ? item : item.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : item.mid(eq + 1);
        // Plus signs become spaces before percent-decoding, so an encoded plus survives: "1%2B2+x"
        // turns into "1+2 x". In the other order both would end as spaces.
        name.replace('+', ' ');
        value.replace('+', ' ');
        out.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                    QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return out;
}

QString ScriptedServer::Request::query(const QString &name) const
{
    for (const auto &[key, value] : decodePairs(rawQuery)) {
        if (key == name)
            return value;
    }
    return {};
}

ScriptedServer::ScriptedServer(QObject *parent)
    : QObject(parent)
{
}

QTcpServer *ScriptedServer::makeServer()
{
    return new QTcpServer(this);
}

QUrl ScriptedServer::baseUrl() const
{
    if (!m_server) {
        // Made here and not in the constructor, where the virtual makeServer() would not reach a
        // derived class. Port 0 lets the system pick a free port, which the returned URL then
        // carries.
        auto *self = const_cast<ScriptedServer *>(this);
        self->m_server = self->makeServer();
        connect(m_server, &QTcpServer::pendingConnectionAvailable, self, &ScriptedServer::onConnection);
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            qFatal("The scripted server could not listen on the loopback address.");
    }
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/")
                    .arg(m_server->inherits("QSslServer") ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(m_server->serverPort()));
}

void ScriptedServer::script(const QString &key, const Reply &reply)
{
    // A reply that already answered as the last of its queue gives way to what is scripted next.
    if (m_lastUsed.value(key))
        m_scripts[key].clear();
    // With A and B scripted, the first request takes A and later ones get B, which sets the mark;
    // scripting C then drops B. Had B not answered yet, C would queue behind it.
    m_lastUsed[key] = false;
    m_scripts[key].append(reply);
}

QList<ScriptedServer::Request> ScriptedServer::requestsFor(const QString &key) const
{
    QList<Request> out;
    for (const Request &request : m_requests) {
        if (keyOf(request) == key)
            out.append(request);
    }
    return out;
}

QString ScriptedServer::keyOf(const Request &request)
{
    if (request.path == QLatin1String("api/v1/app"))
        return request.action();
    return request.path;
}

void ScriptedServer::onConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_connections;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void ScriptedServer::onReadable(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read can bring part of a request or several at once, so the loop runs until no complete
    // one is left; the remainder stays buffered for the next readyRead.
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        const QByteArray target = first.value(1);
        const qsizetype q = target.indexOf('?');
        request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(q < 0 ? target : target.left(q))).mid(1);
        request.rawQuery = q < 0 ? QByteArray() : target.mid(q + 1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // With the blank line found at 50 and a Content-Length of 10, 64 bytes are needed. Until
        // then nothing is removed, and the head is parsed again on the next read.
        if (buffer.size() < headEnd + 4 + length)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);
        m_requests.append(request);
        emit requestReceived();
        answer(socket, request);
    }
}

void ScriptedServer::answer(QTcpSocket *socket, const Request &request)
{
    Reply reply = m_fallback;
    auto it = m_scripts.find(keyOf(request));
    if (it != m_scripts.end() && !it->isEmpty()) {
        if (it->size() > 1) {
            reply = it->takeFirst();
        } else {
            reply = it->first();
            m_lastUsed[it.key()] = true;
        }
    }

    // The reply is chosen now but may go out later: it is copied into the lambda, so scripting
    // meanwhile does not change it, and the guard is null if the socket is gone by then.
    QPointer<QTcpSocket> target = socket;
    auto send = [this, target, reply] {
        if (!target)
            return;
        // Counted as it goes out: the test reads the count once this has returned to the event loop.
        ++m_repliesSent;
        // A cut wins over raw bytes, and `then` is looked at for raw replies only.
        if (reply.cut) {
            target->abort();
            return;
        }
        if (reply.raw) {
            target->write(*reply.raw);
            if (reply.then == Then::Close)
                target->disconnectFromHost();
            else if (reply.then == Then::Reset)
                resetConnection(target);
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
        out += "Content-Type: " + reply.contentType + "\r\n";
        for (const auto &[name, value] : reply.headers)
            out += name + ": " + value + "\r\n";
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
        out += reply.body;
        target->write(out);
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, send);
    else
        send();
}
