// Pictures come through the same proxy as the service's answers: the QML engine's network goes where
// Qt's proxy settings say, with the credentials written in the proxy's address.
#include "proxy_settings.h"
#include "scripted_server.h"
#include "test_proxy.h"
#include "tls_server.h"
#include "ui/common/engine_network.h"

#include <QNetworkReply>
#include <QTest>

using Kind = ProxySettings::Kind;

// Qt Test moves table cells about as metatypes; this declaration lets the enum be a column's type
// in addColumn and QFETCH.
Q_DECLARE_METATYPE(ProxySettings::Kind)

class TestPictureProxy : public QObject
{
    Q_OBJECT

private slots:
    void picturesComeThroughTheProxy_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("environment, no password") << Kind::Environment << QString() << QString();
        // The password holds '@' and ':', which also separate the parts of a URL, so it arrives
        // whole only if the address escapes them and the reader undoes it.
        QTest::newRow("environment, credentials in the address") << Kind::Environment << "ofisi"
                                                                 << "p@ss:w0rd";
        QTest::newRow("application proxy with credentials") << Kind::Application << "ofisi"
                                                            << "siri";
    }

    void picturesComeThroughTheProxy()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, user);
        QFETCH(QString, password);
        TrustTestCertificate trust(QStringLiteral("kelvora-test"));
        TlsServer server(QStringLiteral("kelvora-test"));
        ScriptedServer::Reply picture;
        picture.body = "picture-bytes";
        picture.contentType = "image/png";
        server.setFallback(picture);
        TestProxy proxy;
        // The proxy hands connections on to the local server, so kelvora.test never has to
        // resolve.
        proxy.setUpstream(QHostAddress(QHostAddress::LocalHost), quint16(server.baseUrl().port()));
        if (!user.isEmpty())
            proxy.requireCredentials(user, password);
        // Built before the manager, so that the proxy is already configured when the request goes
        // out.
        const ProxySettings settings(kind, proxy.address(user, password));

        // A name only the proxy knows: the picture can only have come through it.
        const QUrl service(QStringLiteral("https://kelvora.test:%1/").arg(server.baseUrl().port()));
        engine_network::Manager manager(service, nullptr);
        QNetworkRequest request(service.resolved(QUrl(QStringLiteral("uploads/nominee.png"))));
        engine_network::markPicture(request);
        QNetworkReply *reply = manager.get(request);
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray("picture-bytes"));
        // An https request reaches a proxy as a host and port to connect to, not as a full URL,
        // hence a target such as kelvora.test:45123.
        QVERIFY(proxy.targets().contains("kelvora.test:" + QByteArray::number(server.baseUrl().port())));
        delete reply;
    }
};

QTEST_GUILESS_MAIN(TestPictureProxy)
#include "tst_picture_proxy.moc"
