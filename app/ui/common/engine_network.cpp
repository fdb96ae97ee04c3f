/*
 * Decides which addresses a network access manager may fetch. Manager passes its requests through
 * allowed(), which takes only http and https, and of these the service's own scheme, host and port
 * or a request marked earlier by markPicture(). Others get a RefusedReply, which fails like a
 * network reply but opens no connection.
 */
#include "ui/common/engine_network.h"

#include <QNetworkReply>
#include <QTimer>

namespace engine_network {

namespace {

constexpr auto pictureAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 71);

// The answer to a refused request: no connection, an access error on the next turn of the event loop.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation op, const QNetworkRequest &request, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(op);
        open(QIODevice::ReadOnly);
        setError(ContentAccessDenied, QStringLiteral("The program does not fetch this address."));
        // The caller can connect to the reply only after createRequest has returned, so signals
        // sent from the constructor would be missed. With `this` as context, a reply deleted
        // earlier emits nothing.
        QTimer::singleShot(0, this, [this] {
            setFinished(true);
            emit errorOccurred(ContentAccessDenied);
            emit finished();
        });
    }
    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

int portOf(const QUrl &url)
{
    // Fills in the scheme's default port, so that an https address with :443 equals one without a
    // port.
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

} // namespace

void markPicture(QNetworkRequest &request)
{
    request.setAttribute(pictureAttribute, true);
}

bool allowed(const QNetworkRequest &request, const QUrl &service)
{
    const QUrl url = request.url();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return false;
    // The mark lifts the host check but not the scheme check above: a marked file: address is
    // still refused.
    if (request.attribute(pictureAttribute).toBool())
        return true;
    return scheme == service.scheme().toLower() && url.host().compare(service.host(), Qt::CaseInsensitive) == 0 &&
           portOf(url) == portOf(service);
}

Manager::Manager(const QUrl &service, QObject *parent)
    : QNetworkAccessManager(parent)
    , m_service(service)
{
}

QNetworkReply *Manager::createRequest(Operation op, const QNetworkRequest &request, QIODevice *data)
{
    if (!allowed(request, m_service)) {
        // User info and query are left out, as they can carry private values that do not belong in
        // a log.
        qWarning("Kelvora did not fetch %s: not the service's, nor a picture it named.",
                 qPrintable(request.url().toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
        return new RefusedReply(op, request, this);
    }
    return QNetworkAccessManager::createRequest(op, request, data);
}

} // namespace engine_network
