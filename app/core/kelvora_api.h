#pragma once

#include "core/http_client.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <coroutine>
#include <optional>

// Query parameters and form fields in the caller's order (the service reads them as sent).
using Params = QList<QPair<QString, QString>>;
// A JSON post body in the caller's order; QJsonObject would sort the keys.
using Body = QList<QPair<QString, QJsonValue>>;

// The one error of every service call. `message` is ready to show in the current language.
struct ApiException
{
    QString message;
    int status = 0;            // HTTP status; 0 when no answer came
    bool unauthorized = false; // an application-API answer with status 401
    QJsonObject body;          // the decoded answer object, when there was one
};

// The file given to `upload` could not be opened; nothing was sent.
struct UploadFileError
{
    QString path;
};

// The program's only way to the voting service.
class KelvoraApi : public QObject
{
    Q_OBJECT
public:
    explicit KelvoraApi(const QUrl &baseUrl, QObject *parent = nullptr);
    ~KelvoraApi() override;

    // Ends the requests under way with the no-connection failure and refuses later ones (see
    // HttpClient::close); the destructor closes too.
    void close();

    QUrl baseUrl() const { return m_baseUrl; }

    std::optional<QString> token() const { return m_token; }
    void setToken(std::optional<QString> token) { m_token = std::move(token); }
    QString lang() const { return m_lang; }
    void setLang(const QString &lang) { m_lang = lang; }
    QString device() const { return m_device; }
    void setDevice(const QString &device) { m_device = device; }

    // Application API: GET (repeated once at once on a connection failure) and POST with a JSON body.
    QCoro::Task<QJsonObject> get(QString action, Params params = {});
    QCoro::Task<QJsonObject> post(QString action, Body body = {});
    // Web form endpoints: a URL-encoded form post whose answer is the JSON envelope...
    QCoro::Task<QJsonObject> form(QString path, Params fields);
    // ...or a form post answered by a web page, whose outcome is fetched with "flash".
    QCoro::Task<QString> page(QString path, Params fields);
    // The nominee photo form: multipart with the file as "profile_image".
    QCoro::Task<QJsonObject> upload(Params fields, QString filePath);

    // What an answer means: the envelope when its `success` is JSON true, else the ApiException the
    // caller sees (the service's message, or the unreadable-answer text when the body is no JSON object).
    // `appApi`: an application-API answer, where a 401 is `unauthorized`.
    QJsonObject read(const HttpClient::Answer &answer, bool appApi) const;

    // Resolves a path taken from an answer against the base address. Throws the foreign-address error
    // when the result would leave the service's scheme, host and port.
    QUrl resolve(const QString &path) const;

    // The client's own texts, in the language of `lang`.
    QString noConnectionText() const;
    QString unreadableText() const;
    QString pageRefusedText() const;
    QString foreignAddressText() const;
    // The text of a failure without an answer: no connection, or the proxy's own refusal.
    QString failureText(HttpClient::Failure failure) const;

    // Whether a base address may be used: https anywhere, http only on a loopback host.
    static bool isAllowedBase(const QUrl &url);

    // Whether a text may be sent in a header: no control characters (a line break would start a
    // header line of its own).
    static bool isHeaderSafe(const QString &text);

    // Time limits, shortened by tests: the whole answer of a call; the head of an upload's answer,
    // then the rest of it.
    void setDeadlines(int answerMs, int uploadHeadMs, int uploadRestMs = 30000);
    // How long a connection is kept for the next request (3 s); tests shorten it.
    void setIdleTimeout(int ms) { m_http->setIdleTimeout(ms); }
    int idleTimeout() const { return m_http->idleTimeout(); }
    qsizetype idleConnections() const { return m_http->idleConnections(); }
    // How long a connection to one of the service's addresses may take before the next is tried (10 s),
    // and the addresses used for a host instead of the resolver's; tests set both.
    void setConnectTimeout(int ms) { m_http->setConnectTimeout(ms); }
    void setHostAddresses(const QString &host, const QList<QHostAddress> &addresses)
    {
        m_http->setHostAddresses(host, addresses);
    }

private:
    using Request = HttpClient::Request;
    using Answer = HttpClient::Answer;

    Request request(const QByteArray &method, const QUrl &url) const;
    QUrl appUrl(const QString &action, const Params &params) const;
    Request formPost(const QString &path, const Params &fields) const;
    QCoro::Task<Answer> send(Request out, bool retry);
    QString text(const char *key) const;

    QUrl m_baseUrl;
    std::optional<QString> m_token;
    QString m_lang = QStringLiteral("sw");
    QString m_device;
    HttpClient *m_http;
    int m_answerMs = 30000;
    int m_uploadHeadMs = 90000;
    int m_uploadRestMs = 30000;
    // The page posts waiting for their turn (see `page`).
    struct PageTurns
    {
        bool taken = false;
        QList<std::coroutine_handle<>> waiting;
    };
    PageTurns m_pageTurns;
};
