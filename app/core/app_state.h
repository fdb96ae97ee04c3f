#pragma once

#include "core/i18n.h"
#include "core/kelvora_api.h"
#include "core/notifications.h"
#include "core/platform.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

// The session: the service client, the device token, the interface language, the greeting's
// application settings, the signed-in account and the form token. The root view rebuilds the whole
// interface on every `changed`, so login, logout and a language switch take effect everywhere at once.
class AppState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QVariant startError READ startErrorValue NOTIFY changed)
    Q_PROPERTY(bool updateRequired READ updateRequired NOTIFY changed)
    Q_PROPERTY(QVariant account READ accountValue NOTIFY changed)
    Q_PROPERTY(QVariantMap app READ appValue NOTIFY changed)
    Q_PROPERTY(QString csrf READ csrf NOTIFY changed)
    Q_PROPERTY(QString lang READ lang NOTIFY changed)
    Q_PROPERTY(QString type READ type NOTIFY changed)
    Q_PROPERTY(QVariant room READ roomValue NOTIFY changed)
    Q_PROPERTY(QString site READ site NOTIFY changed)
    Q_PROPERTY(Notifications *notifications READ notificationsObject CONSTANT)
    Q_PROPERTY(QVariant tabRequest READ tabRequestValue WRITE setTabRequestValue NOTIFY tabRequestChanged)

public:
    static constexpr int build = 1;

    AppState(const QUrl &baseUrl, Platform platform, QObject *parent = nullptr);
    // Ends the requests still under way first, while everything their callers go on to touch is here.
    ~AppState() override;

    // The instance the entry point (or a test) attached to a QML engine.
    static void attach(QQmlEngine *engine, AppState *state);
    // The protected-storage key of the device token for the service at `base`: one per origin, so that a
    // program pointed at another service never sends it the token of the first.
    static QString tokenKey(const QUrl &base);
    static AppState *create(QQmlEngine *engine, QJSEngine *);

    KelvoraApi &api() { return *m_api; }
    const Platform &platform() const { return m_platform; }
    Notifications &notifications() { return *m_notifications; }

    bool ready() const { return m_ready; }
    std::optional<QString> startError() const { return m_startError; }
    bool updateRequired() const { return m_updateRequired; }
    std::optional<QJsonObject> account() const { return m_account; }
    QJsonObject app() const { return m_app; }
    QString csrf() const { return m_csrf; }
    QString lang() const { return m_api->lang(); }
    std::optional<int> tabRequest() const { return m_tabRequest; }
    void setTabRequest(std::optional<int> tab);
    // A link handed to the program (at start or by a second start), kept until the shell opens it; the
    // latest replaces one not yet opened. "" for none.
    QString linkRequest() const { return m_linkRequest; }
    void setLinkRequest(const QString &link);

    QString site() const;
    QString type() const;
    std::optional<QJsonObject> room() const;

    QString t(const QString &key, const TextParams &params) const;
    QString t(const QString &key, std::initializer_list<QPair<QString, QVariant>> params) const
    {
        return t(key, TextParams(params));
    }
    Q_INVOKABLE QString t(const QString &key) const;
    Q_INVOKABLE QString t(const QString &key, const QJSValue &params) const;

    // Greets the service and loads the account; the outcome is in ready, startError, updateRequired.
    QCoro::Task<> start();
    // Reloads the account; a 401 greets again with a fresh token and continues as a guest.
    QCoro::Task<> refresh();
    QCoro::Task<> refreshQuietly();
    // The accounts to choose from when the identifier matches several; nothing once logged in.
    QCoro::Task<std::optional<QJsonArray>> login(QString identifier, QString password);
    QCoro::Task<> choose(QString key);
    QCoro::Task<> logout();
    QCoro::Task<QString> webLink(QString path);

    Q_INVOKABLE void startAgain();
    Q_INVOKABLE void refreshInBackground();
    Q_INVOKABLE void setLang(const QString &code);

signals:
    void changed();
    void tabRequestChanged();
    void linkRequestChanged();

private:
    QCoro::Task<> hello(bool fresh);
    void loggedIn(const QJsonObject &answer);
    QVariant startErrorValue() const;
    QVariant accountValue() const;
    QVariantMap appValue() const { return m_app.toVariantMap(); }
    QVariant roomValue() const;
    QVariant tabRequestValue() const;
    Notifications *notificationsObject() const { return m_notifications; }
    void setTabRequestValue(const QVariant &value);

    KelvoraApi *m_api;
    Platform m_platform;
    bool m_ready = false;
    std::optional<QString> m_startError;
    bool m_updateRequired = false;
    std::optional<QJsonObject> m_account;
    QJsonObject m_app;
    QString m_csrf;
    std::optional<int> m_tabRequest;
    Notifications *m_notifications;
    QString m_linkRequest;
};
