/*
 * Pure functions that clean and check the wizard's input, build the form fields of its steps, pick
 * the account after the login and compose the texts of the ready page. They keep no state, and a
 * broken rule comes back as a text key, which leaves the translation to the caller.
 */
#include "ui/create_room_screen/create_room_rules.h"

#include "core/fields.h"

#include <QRegularExpression>

namespace create_room_rules {

QString digitsOnly(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // QChar::isDigit would also let through the digits of other scripts.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    }
    return out;
}

QString codeField(const QString &typed)
{
    // Cleaning comes before cutting: "12 34 567" gives "123456", while cutting first would leave
    // "1234".
    return digitsOnly(typed).left(6);
}

QString check(const Details &d)
{
    for (const QString *required : {&d.roomName, &d.firstName, &d.lastName, &d.phone, &d.password}) {
        // Trimming serves this test alone: a password of spaces fails here, but spaces around a
        // password are kept and count towards its length.
        if (required->trimmed().isEmpty())
            return QStringLiteral("cr_fill_all");
    }
    static const QRegularExpression mobile(QStringLiteral("^0[67][0-9]{8}$"));
    // "0712 345 678" passes as 0712345678; "+255 712 345 678" becomes 255712345678 and fails, as
    // no country code is converted.
    if (!mobile.match(digitsOnly(d.phone)).hasMatch())
        return QStringLiteral("cr_bad_phone");
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString mail = d.email.trimmed();
    if (!mail.isEmpty() && !email.match(mail).hasMatch())
        return QStringLiteral("cr_bad_email");
    if (d.password.size() < 8)
        return QStringLiteral("cr_short_password");
    return {};
}

Params registerFields(const Details &d)
{
    // The password goes out untrimmed, because the login after the code step uses it exactly as
    // typed.
    return {
        {QStringLiteral("step"), QStringLiteral("register")}, {QStringLiteral("vote_type"), d.voteType},
        {QStringLiteral("room_name"), d.roomName.trimmed()},  {QStringLiteral("first_name"), d.firstName.trimmed()},
        {QStringLiteral("last_name"), d.lastName.trimmed()},  {QStringLiteral("phone"), digitsOnly(d.phone)},
        {QStringLiteral("email"), d.email.trimmed()},         {QStringLiteral("password"), d.password},
    };
}

Params resendFields()
{
    return {{QStringLiteral("step"), QStringLiteral("resend")}};
}

Params verifyFields(const QString &code)
{
    return {{QStringLiteral("step"), QStringLiteral("verify")},
            {QStringLiteral("verification_code"), digitsOnly(code)}};
}

std::optional<QString> accountFor(const QJsonArray &choices, const QString &roomCode)
{
    QList<QJsonObject> organizers;
    for (const QJsonValue &value : choices) {
        const QJsonObject choice = value.toObject();
        // An entry without a key could not be chosen, so it must not count as an organizer and
        // spoil the single-account case below.
        if (fields::text(choice.value(QLatin1String("type"))) == QLatin1String("admin") &&
            !fields::text(choice.value(QLatin1String("key"))).isEmpty())
            organizers.append(choice);
    }
    if (!roomCode.isEmpty()) {
        for (const QJsonObject &choice : organizers) {
            if (fields::text(choice.value(QLatin1String("room_code"))) == roomCode)
                return fields::text(choice.value(QLatin1String("key")));
        }
    }
    // A lone organizer is taken even when its room code is missing or differs. Two organizers with
    // no matching room give nothing rather than a guess.
    if (organizers.size() == 1)
        return fields::text(organizers.first().value(QLatin1String("key")));
    return std::nullopt;
}

QString roomNameShown(const QJsonObject &result, const QString &typedName)
{
    const QString name = fields::text(result.value(QLatin1String("election_name")));
    return name.isEmpty() ? typedName.trimmed() : name;
}

QString roomCodeShown(const QJsonObject &result)
{
    return fields::text(result.value(QLatin1String("election_code")));
}

QString shareText(const std::function<QString(const QString &, const QString &)> &sentence, const QString &name,
                  const QString &code, const QString &link, const QString &site)
{
    return sentence(name, code) + QLatin1Char('\n') + (link.isEmpty() ? site : link);
}

} // namespace create_room_rules
