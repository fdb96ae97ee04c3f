#pragma once

#include "db.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QVariant>

// Fills an empty database with the demo data (dates relative to the sandbox clock).
void seedDemo(const Db &db);
// The demo data plus an award with 50 categories of 40 nominees and a long awards list (the benchmark's).
void seedLarge(const Db &db);

// Helpers shared by the parts of the demo data.
class Seeder
{
public:
    explicit Seeder(const Db &db);

    const Db &db;
    QRandomGenerator rng{20250101}; // fixed: the demo data are the same on every run

    // A stored date-time `days` (may be fractional or negative) from now; null for NaN.
    static QVariant at(double days);

    struct Room
    {
        QString type, name, organization, code, logo;
        QVariant nominationStart, nominationEnd, votingStart, votingEnd;
        bool liveResults = true, freeVotes = true, votersOnly = false, archived = false;
    };
    qint64 room(const Room &room);
    qint64 account(const QString &type, const QString &name, const QVariant &phone, const QVariant &email,
                   const QVariant &password, const QVariant &roomId,
                   const QString &status = QStringLiteral("registered"));
    qint64 position(qint64 roomId, const QString &name, int sort);
    qint64 candidate(qint64 positionId, const QString &name, const QVariant &photo, const QVariant &code, int sort,
                     const QString &status = QStringLiteral("approved"));
    qint64 decision(qint64 roomId, const QString &question, const QVariant &details, const QString &audience,
                    const QVariant &opensAt, const QVariant &closesAt, const QString &showResults);
    // Adds the options with the given numbers of answers (from made-up phone numbers).
    QList<qint64> options(qint64 decisionId, const QStringList &labels, const QList<int> &answers);
    // A made-up mobile number, the same on every run.
    QString phone();
    QString name();

    static const QString demoPassword;
};

void seedAwards(Seeder &seeder, qint64 organizerId);
void seedRooms(Seeder &seeder);
