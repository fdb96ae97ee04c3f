/*
 * Draws tokens and codes from the system's random generator and keeps passwords as salted SHA-256
 * hex; checkPassword() takes the salt from the stored text and repeats the digest.
 */
#include "secrets.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace Secrets {

QString randomHex(int bytes)
{
    // The loop fills every byte before use. Eight bytes give 16 hex digits.
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char &b : raw)
        b = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

QString sixDigits()
{
    // Leading zeros are kept: 42 becomes "000042".
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

namespace {
QString digest(const QString &salt, const QString &password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}
} // namespace

QString hashPassword(const QString &password)
{
    const QString salt = randomHex(8);
    return salt + QLatin1Char('$') + digest(salt, password);
}

bool checkPassword(const QString &password, const QString &stored)
{
    // A hex salt holds no '$', so the first one is the separator. A missing separator or empty
    // salt is refused.
    const int mark = stored.indexOf(QLatin1Char('$'));
    if (mark <= 0)
        return false;
    return digest(stored.left(mark), password) == stored.mid(mark + 1);
}

} // namespace Secrets
