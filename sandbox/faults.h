#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A fault that the next matching requests meet, set by tests through the control endpoint.
struct Fault
{
    int id = 0;
    QString match;     // an application-API action, a path ("vote_api", "voter/meeting"), or "*"
    QByteArray method; // "GET", "POST" or empty for any
    int left = 1;      // how many more requests it applies to
    int delayMs = 0;   // wait before answering (the request is then handled as usual unless below)
    int status = 0;    // answer this status with `body` instead of handling the request
    QByteArray body;
    QByteArray contentType;
    // "mid": break off in the middle of an answer; "silent": close without a byte; "after": carry the
    // request out, then close without a byte
    QString cut;

    bool answers() const { return status != 0; }
    QJsonObject toJson() const;
};

class Faults
{
public:
    // Adds a fault from its description; on a description that is not understood, returns none
    // and sets `error`.
    std::optional<Fault> add(const QJsonObject &description, QString *error);
    // The fault that applies to a request, counted as used; none when no fault matches.
    std::optional<Fault> take(const QString &action, const QString &path, const QByteArray &method);
    QJsonArray list() const;
    void clear() { m_faults.clear(); }

private:
    QList<Fault> m_faults;
    int m_nextId = 1;
};
