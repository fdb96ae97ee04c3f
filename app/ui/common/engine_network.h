#pragma once

#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>
#include <QUrl>

class QNetworkRequest;

// What the QML engine may fetch: the service's own addresses, and the pictures the service names (which
// the picture items mark as such). Anything else, such as a picture named inside a text, is refused
// without a connection.
namespace engine_network {

// Marks a request as the fetch of a picture the service named.
void markPicture(QNetworkRequest &request);

// True when the engine may send `request`, the service being at `service`.
bool allowed(const QNetworkRequest &request, const QUrl &service);

class Manager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    Manager(const QUrl &service, QObject *parent);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override;

private:
    QUrl m_service;
};

// Installed on the engine before it loads anything, as the engine's child (the engine does not own its
// factory); the engine calls it from its loader threads too.
class Factory : public QObject, public QQmlNetworkAccessManagerFactory
{
public:
    Factory(const QUrl &service, QObject *engine)
        : QObject(engine)
        , m_service(service)
    {
    }
    QNetworkAccessManager *create(QObject *parent) override { return new Manager(m_service, parent); }

private:
    const QUrl m_service;
};

} // namespace engine_network
