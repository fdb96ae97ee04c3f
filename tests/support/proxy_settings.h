#pragma once

#include <QByteArray>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QString>

// Sets the proxy a test runs behind, as a person sets it: in the environment (`https_proxy`, which Qt's
// system settings read on Linux) or as the application's proxy. Everything is put back when it goes.
class ProxySettings
{
public:
    enum class Kind { Environment, Application };

    ProxySettings(Kind kind, const QString &address)
    {
        m_saved = qgetenv("https_proxy");
        m_had = qEnvironmentVariableIsSet("https_proxy");
        if (kind == Kind::Environment) {
            qputenv("https_proxy", address.toUtf8());
            QNetworkProxyFactory::setUseSystemConfiguration(true);
        } else {
            qunsetenv("https_proxy");
            const QUrl url(address);
            QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, url.host(), quint16(url.port()),
                                                             url.userName(), url.password()));
        }
    }
    ~ProxySettings()
    {
        if (m_had)
            qputenv("https_proxy", m_saved);
        else
            qunsetenv("https_proxy");
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    }
    ProxySettings(const ProxySettings &) = delete;
    ProxySettings &operator=(const ProxySettings &) = delete;

private:
    QByteArray m_saved;
    bool m_had = false;
};
