#pragma once

#include "form_posts.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// Canned service answers of the award tests (tests/support/data/awards/).
inline QByteArray awardsFixture(const QString &name)
{
    QFile file(QStringLiteral(KELVORA_TEST_DATA "/awards/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// An "awards" answer with `count` awards, ids 1000 on.
inline QByteArray manyAwards(int count)
{
    QJsonArray awards;
    for (int i = 0; i < count; ++i)
        awards.append(QJsonObject{{"id", 1000 + i},
                                  {"name", QStringLiteral("Tuzo %1").arg(i + 1)},
                                  {"phase", "voting"},
                                  {"code", QStringLiteral("C%1").arg(i)},
                                  {"voters", i}});
    return QJsonDocument(QJsonObject{{"success", true}, {"awards", awards}}).toJson(QJsonDocument::Compact);
}

// An "award" answer in voting with free votes: `categories` categories of `perCategory` nominees each,
// named "Nominee <category>-<n>" with ids 100 * category + n and `votes` votes (the first one `firstVotes`).
inline QByteArray manyNominees(int categories, int perCategory, int firstVotes = 0)
{
    QJsonArray list;
    for (int c = 1; c <= categories; ++c) {
        QJsonArray nominees;
        for (int n = 1; n <= perCategory; ++n)
            nominees.append(QJsonObject{{"id", 100 * c + n},
                                        {"name", QStringLiteral("Nominee %1-%2").arg(c).arg(n)},
                                        {"votes", c == 1 && n == 1 ? firstVotes : n}});
        list.append(QJsonObject{{"id", c}, {"name", QStringLiteral("Category %1").arg(c)}, {"nominees", nominees}});
    }
    const QJsonObject award{{"id", 12},         {"uuid", "7f3c2a9e"},   {"name", "Tuzo Kubwa"}, {"phase", "voting"},
                            {"code", "4CC1EF"}, {"live_results", true}, {"free_votes", true},   {"categories", list}};
    return QJsonDocument(QJsonObject{{"success", true}, {"award", award}}).toJson(QJsonDocument::Compact);
}
