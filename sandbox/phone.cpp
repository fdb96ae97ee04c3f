#include "phone.h"

#include <QList>

namespace Phone {

QString normalize(const QString &typed)
{
    QString digits;
    for (const char32_t c : typed.toUcs4()) {
        // A decimal digit of any script (Arabic-Indic, Devanagari, fullwidth...) is read as its value,
        // so that one phone is one number however it was typed.
        if (QChar::isDigit(c))
            digits += QLatin1Char(char('0' + QChar::digitValue(c)));
        else if (c != U' ' && c != U'-' && c != U'+' && c != U'(' && c != U')')
            return {};
    }
    if (digits.size() == 12 && digits.startsWith(QLatin1String("255")))
        digits = QLatin1Char('0') + digits.mid(3);
    else if (digits.size() == 9)
        digits = QLatin1Char('0') + digits;
    if (digits.size() != 10 || !digits.startsWith(QLatin1Char('0')) ||
        (digits[1] != QLatin1Char('6') && digits[1] != QLatin1Char('7')))
        return {};
    return digits;
}

QString display(const QString &normalized)
{
    if (normalized.size() != 10)
        return normalized;
    return normalized.left(4) + QLatin1Char(' ') + normalized.mid(4, 3) + QLatin1Char(' ') + normalized.mid(7);
}

} // namespace Phone
