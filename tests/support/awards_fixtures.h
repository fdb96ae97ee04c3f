#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Canned service answers of the award tests (tests/support/data/awards/).
inline QByteArray awardsFixture(const QString &name)
{
    QFile file(QStringLiteral(KELVORA_TEST_DATA "/awards/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

#include <QTest>
#include <QWindow>

// Types the text into the window's focused item, one key at a time (QTest types whole texts only into
// widgets).
inline void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}
