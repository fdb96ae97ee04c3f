#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

class QTcpSocket;

// A local HTTP/1.1 server for tests: it records every request and answers what the test scripted.
class ScriptedServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QString path; // without the leading "/"
        QByteArray rawQuery;
        QList<QPair<QByteArray, QByteArray>> headers; // in the order they came
        QByteArray body;

        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
        QString query(const QString &name) const; // decoded
        QString action() const { return query(QStringLiteral("action")); }
        // Decoded URL-encoded form fields (or query items) in their order.
        static QList<QPair<QString, QString>> decodePairs(const QByteArray &encoded);
    };

    // What the connection does once the reply is written.
    enum class Then {
        Stay,  // keep the connection open (a stalled answer when the bytes promised more)
        Close, // close it in order
        Reset, // reset it (RST), losing whatever was not yet read
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        int delayMs = 0;
        bool cut = false; // close the connection without answering
        QList<QPair<QByteArray, QByteArray>> headers;
        std::optional<QByteArray> raw; // bytes written as they are instead of an answer
        Then then = Then::Stay;

        static Reply json(const QByteArray &body, int status = 200) { return Reply{status, body}; }
        // Answers with exactly these bytes (nothing, a broken head, a cut body...), then `then`.
        static Reply wire(const QByteArray &bytes, Then then)
        {
            Reply reply;
            reply.raw = bytes;
            reply.then = then;
            return reply;
        }
    };

    explicit ScriptedServer(QObject *parent = nullptr);

    QUrl baseUrl() const;
    // Queue a reply for requests matching `key`: the application API's action ("me"), or a path
    // ("vote_api"). Replies are used in order; the last one answers every later match until
    // something new is scripted for that key.
    void script(const QString &key, const Reply &reply);
    // Drops what was scripted for `key` and answers every later match with `reply`.
    void rescript(const QString &key, const Reply &reply)
    {
        m_scripts[key] = {reply};
        m_lastUsed[key] = false;
    }
    // The reply for requests that match no script.
    void setFallback(const Reply &reply) { m_fallback = reply; }

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsFor(const QString &key) const;
    void clearRequests() { m_requests.clear(); }
    int connectionsAccepted() const { return m_connections; }
    // Replies written (or connections cut as a reply), delayed ones once their time came.
    int repliesSent() const { return m_repliesSent; }

signals:
    void requestReceived();

protected:
    virtual QTcpServer *makeServer();

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    static QString keyOf(const Request &request);

    QTcpServer *m_server = nullptr;
    QHash<QString, QList<Reply>> m_scripts;
    QHash<QString, bool> m_lastUsed;
    Reply m_fallback{404, R"({"success":false,"message":"not scripted"})"};
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_connections = 0;
    int m_repliesSent = 0;
};
