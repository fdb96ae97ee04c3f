#pragma once

#include <QFile>
#include <QByteArray>
#include <QString>

// Canned service answers of the award tests (tests/support/data/awards/).
inline QByteArray awardsFixture(const QString &name)
{
    QFile file(QStringLiteral(KELVORA_TEST_DATA "/awards/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}
