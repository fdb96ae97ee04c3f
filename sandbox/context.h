#pragma once

#include "db.h"
#include "http_server.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

class Service;

// A refusal of the request, thrown by handlers: answered as `success` false with `message` and any
// further fields of `extra`, under the given HTTP status.
struct Refusal
{
    int status = 400;
    QString message;
    QJsonObject extra;
};

[[noreturn]] void refuse(int status, const QString &message, const QJsonObject &extra = {});

using TextParams = QList<QPair<QString, QString>>;

// What a handler knows about the request it answers.
class Ctx
{
public:
    Ctx(Service &service, const HttpRequest &request);

    Service &service;
    const Db &db;
    const HttpRequest &request;
    QString lang;         // "en" or "sw"
    QString token;        // the device token when it names a known device, else ""
    qint64 accountId = 0; // the signed-in account of the device; 0 for a guest
    QJsonObject fields;   // query parameters, the JSON body or the form fields
    // The files of a multipart form post, by field name.
    struct Upload
    {
        QString fileName;
        QByteArray data;
    };
    QHash<QString, Upload> files;

    bool knownDevice() const { return !token.isEmpty(); }
    QString t(const char *key, const TextParams &params = {}) const;

    // Field readers. Absent (or null) fields give the default; a field of the wrong type is refused
    // with a message that names it.
    QString text(const QString &name) const;
    std::optional<qint64> integer(const QString &name) const;

    // An address on the sandbox itself, from a path relative to its base ("media/x.png").
    QString url(const QString &path) const;
    QString site() const;

    // The signed-in account (an empty map for a guest) and its room.
    QVariantMap account() const;
    QVariantMap room() const;
    // The signed-in member of a private room; refused otherwise.
    QVariantMap requireMember() const;
    // The form token of the device's session ("" for an unknown device).
    QString csrf() const;
};

// The text keys of an account type's name ("admin": "role_admin") and of a room's phase.
const char *roleKey(const QString &accountType);
const char *phaseKey(const QString &phase);

// Small JSON helpers for answers built from database rows.
QJsonValue orNull(const QVariant &value);
QJsonValue textOrNull(const QVariant &value);
