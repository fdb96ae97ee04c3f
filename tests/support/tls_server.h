#pragma once

#include "scripted_server.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>

// The scripted server over TLS, with one of the test certificates of `tests/support/data`: "selfsigned"
// (localhost and 127.0.0.1) or "kelvora-test" (kelvora.test, a name only the test proxy knows).
class TlsServer : public ScriptedServer
{
public:
    explicit TlsServer(const QString &certificate = QStringLiteral("selfsigned"))
        : m_certificate(certificate)
    {
    }

protected:
    QTcpServer *makeServer() override
    {
        auto *server = new QSslServer(this);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        QFile cert(QStringLiteral(KELVORA_TEST_DATA "/%1.crt").arg(m_certificate));
        QFile key(QStringLiteral(KELVORA_TEST_DATA "/%1.key").arg(m_certificate));
        cert.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        config.setLocalCertificate(QSslCertificate(cert.readAll()));
        config.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
        server->setSslConfiguration(config);
        return server;
    }

private:
    QString m_certificate;
};

// Makes a test certificate trusted for as long as it lives: certificates are still verified, and the
// scripted TLS server is then a service the client accepts.
struct TrustTestCertificate
{
    QSslConfiguration before = QSslConfiguration::defaultConfiguration();

    explicit TrustTestCertificate(const QString &certificate = QStringLiteral("selfsigned"))
    {
        QFile cert(QStringLiteral(KELVORA_TEST_DATA "/%1.crt").arg(certificate));
        cert.open(QIODevice::ReadOnly);
        QSslConfiguration trusting = before;
        trusting.addCaCertificate(QSslCertificate(cert.readAll()));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustTestCertificate() { QSslConfiguration::setDefaultConfiguration(before); }
};
