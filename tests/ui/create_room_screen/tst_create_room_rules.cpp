// The create-room wizard's rules by table: what the code field keeps, the check of the details, what each
// step sends, which account the login after it chooses, and what the ready page shows and shares.
#include "ui/create_room_screen/create_room_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace rules = create_room_rules;

namespace {

// Baseline that passes all of the checks. check() breaks one field of it per row, so the reported
// problem can come from nowhere else; the one exception is the row that breaks phone and password
// together.
rules::Details valid()
{
    // Filled by position: vote type, room name, first name, last name, phone, email, password. The
    // members given here are all strings, so reordering them in Details would still compile and
    // put values in the wrong fields. The sixth, email, is left empty because it is optional.
    return {QStringLiteral("private"),  QStringLiteral("Kamati 2026"), QStringLiteral("Asha"),
            QStringLiteral("Mushi"),    QStringLiteral("0712345678"),  QString(),
            QStringLiteral("siri12345")};
}

// Parses a row's account list. Malformed JSON yields an empty array rather than an error, so a
// typo in a row that expects no account would go unnoticed.
QJsonArray choices(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data, so a new case
// normally needs just a new row. Slots without such a table run once.
class TestCreateRoomRules : public QObject
{
    Q_OBJECT

private slots:
    void codeField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("digits") << "1234"
                                << "1234";
        QTest::newRow("letters dropped") << "12a3b"
                                         << "123";
        QTest::newRow("pasted with a space") << "123 456"
                                             << "123456";
        // Non-digits go first, then the cut: a dash inside a pasted code does not cost a digit.
        QTest::newRow("dash then cut") << "12-34-56-78"
                                       << "123456";
        // No separators here, so this row tests the cut alone: the first six digits stay and the 7
        // is lost.
        QTest::newRow("seven digits cut to six") << "1234567"
                                                 << "123456";
        QTest::newRow("only letters") << "abc"
                                      << "";
        // QChar::isDigit() also accepts Arabic-Indic digits, so a filter built on it would keep
        // all six characters. The rule keeps ASCII 0-9, which leaves 456.
        QTest::newRow("other scripts' digits are not 0-9") << QString::fromUtf8("١٢٣456") << "456";
    }
    void codeField()
    {
        QFETCH(QString, typed);
        QTEST(rules::codeField(typed), "kept");
    }

    void check_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem");
        // The empty field name matches no branch in check(), so the baseline is tested unchanged.
        // An empty problem means the details are accepted.
        QTest::newRow("all valid") << ""
                                   << ""
                                   << "";
        // Names are judged after trimming: three spaces count as not filled in.
        QTest::newRow("room name spaces") << "roomName"
                                          << "   "
                                          << "cr_fill_all";
        QTest::newRow("first name empty") << "firstName"
                                          << ""
                                          << "cr_fill_all";
        QTest::newRow("last name empty") << "lastName"
                                         << ""
                                         << "cr_fill_all";
        QTest::newRow("phone empty") << "phone"
                                     << ""
                                     << "cr_fill_all";
        // Eight characters would satisfy the length rule, but a password of nothing but spaces is
        // treated as missing, so the answer is cr_fill_all and not cr_short_password.
        QTest::newRow("eight spaces as password") << "password"
                                                  << "        "
                                                  << "cr_fill_all";
        // Separators are removed before the number is judged: 0712 345-678 becomes 0712345678, ten
        // digits starting with 07.
        QTest::newRow("phone with spaces and dashes") << "phone"
                                                      << "0712 345-678"
                                                      << "";
        QTest::newRow("phone 06") << "phone"
                                  << "0612345678"
                                  << "";
        // Ten digits are not enough; the prefix counts too. 06 and 07 pass, 05 does not.
        QTest::newRow("phone 05") << "phone"
                                  << "0512345678"
                                  << "cr_bad_phone";
        // The same subscriber number as the baseline, but the +255 form is refused, not rewritten
        // to start with 0.
        QTest::newRow("international form") << "phone"
                                            << "+255712345678"
                                            << "cr_bad_phone";
        QTest::newRow("nine digits") << "phone"
                                     << "071234567"
                                     << "cr_bad_phone";
        // Email may be left out, and spaces alone count as left out. The format is checked once
        // something else is typed.
        QTest::newRow("email empty") << "email"
                                     << "  "
                                     << "";
        QTest::newRow("email without a dot after @") << "email"
                                                     << "asha@mail"
                                                     << "cr_bad_email";
        // Outer spaces are trimmed before the format check, so this passes, while the space inside
        // the address in the next row is still refused.
        QTest::newRow("email with a dot") << "email"
                                          << " a@b.c "
                                          << "";
        QTest::newRow("email with a space inside") << "email"
                                                   << "as ha@b.c"
                                                   << "cr_bad_email";
        QTest::newRow("seven letters") << "password"
                                       << "siri123"
                                       << "cr_short_password";
        // Seven visible characters plus the trailing space make eight, the minimum. The password
        // is not trimmed before counting; trimming would leave seven and fail like the row above.
        QTest::newRow("seven letters and a space") << "password"
                                                   << "siri123 "
                                                   << "";
        // The first failing rule wins: a bad phone is told before a short password.
        QTest::newRow("bad phone and short password") << "phone+password"
                                                      << "123"
                                                      << "cr_bad_phone";
    }
    void check()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        rules::Details d = valid();
        // A misspelt field name in the table falls through every branch and leaves the details
        // valid. A row expecting a problem would then fail, but one expecting none would pass
        // without testing its value.
        if (field == "roomName")
            d.roomName = value;
        else if (field == "firstName")
            d.firstName = value;
        else if (field == "lastName")
            d.lastName = value;
        else if (field == "phone")
            d.phone = value;
        else if (field == "email")
            d.email = value;
        else if (field == "password")
            d.password = value;
        else if (field == "phone+password") {
            // Both values break a rule: the phone has three digits, the password five characters.
            // The expected cr_bad_phone therefore fixes the order of the checks.
            d.phone = value;
            d.password = QStringLiteral("short");
        }
        QTEST(rules::check(d), "problem");
    }

    void fieldsOfEachStep()
    {
        // Nearly every field carries stray spaces, to show which ones are cleaned on the way out.
        // Names and email are trimmed, and the phone also loses its inner spaces.
        rules::Details d{QStringLiteral("public"),       QStringLiteral("  Tuzo za Wasanii 2026 "),
                         QStringLiteral(" Asha "),       QStringLiteral("Mushi  "),
                         QStringLiteral("0712 345 678"), QStringLiteral(" a@b.co "),
                         QStringLiteral(" siri 123 ")};
        // The password goes out exactly as typed, outer spaces included; trimming it would
        // register a different password from the one the user entered.
        const Params expected{{"step", "register"},   {"vote_type", "public"},   {"room_name", "Tuzo za Wasanii 2026"},
                              {"first_name", "Asha"}, {"last_name", "Mushi"},    {"phone", "0712345678"},
                              {"email", "a@b.co"},    {"password", " siri 123 "}};
        QCOMPARE(rules::registerFields(d), expected);
        QCOMPARE(rules::resendFields(), (Params{{"step", "resend"}}));
        // The code is reduced to its digits again when sent, so 12 34 56 leaves as 123456 even if
        // it did not pass through the field's filter.
        QCOMPARE(rules::verifyFields(QStringLiteral("12 34 56")),
                 (Params{{"step", "verify"}, {"verification_code", "123456"}}));
    }

    // The rows pin the order of choice: the organizer account (type admin) of the new room first,
    // then a sole organizer account whatever its room, otherwise none. Voter accounts are never
    // chosen, even with the right room code.
    void accountFor_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("roomCode");
        QTest::addColumn<QString>("key");
        // The phone already had an organizer account without a room: the new room's account is chosen,
        // not the first organizer account.
        QTest::newRow("roomless organizer first")
            << QByteArray("[{\"key\":\"old\",\"type\":\"admin\",\"label\":\"Organizer\"},"
                          "{\"key\":\"v\",\"type\":\"voter\",\"room_code\":\"NEW123\"},"
                          "{\"key\":\"new\",\"type\":\"admin\",\"room_code\":\"NEW123\"}]")
            << "NEW123"
            << "new";
        // Keys may arrive as JSON numbers. The second entry matches room B2, and its key 42 is
        // returned as the text "42".
        QTest::newRow("number key in text form") << QByteArray("[{\"key\":7,\"type\":\"admin\",\"room_code\":\"A1\"},"
                                                               "{\"key\":42,\"type\":\"admin\",\"room_code\":\"B2\"}]")
                                                 << "B2"
                                                 << "42";
        QTest::newRow("the only organizer account")
            << QByteArray("[{\"key\":\"v\",\"type\":\"voter\"},{\"key\":\"a\",\"type\":\"admin\"}]") << "NEW123"
            << "a";
        // Neither account belongs to NEW123 and there are two of them, so no choice is made
        // instead of guessing.
        QTest::newRow("two organizer accounts, none of the room")
            << QByteArray(
                   "[{\"key\":\"a\",\"type\":\"admin\"},{\"key\":\"b\",\"type\":\"admin\",\"room_code\":\"OLD\"}]")
            << "NEW123"
            << "";
        QTest::newRow("only voters") << QByteArray("[{\"key\":\"v\",\"type\":\"voter\"}]") << "NEW123"
                                     << "";
        QTest::newRow("empty list") << QByteArray("[]") << "NEW123"
                                    << "";
        // Entries that are not objects are skipped, including the bare string "admin".
        QTest::newRow("not objects") << QByteArray("[1, \"admin\", null]") << "NEW123"
                                     << "";
        // Type and room both match, but without a key there is nothing to log in with, so the
        // result is no account.
        QTest::newRow("organizer without a key")
            << QByteArray("[{\"type\":\"admin\",\"room_code\":\"NEW123\"}]") << "NEW123"
            << "";
    }
    void accountFor()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, roomCode);
        QFETCH(QString, key);
        const std::optional<QString> chosen = rules::accountFor(choices(list.constData()), roomCode);
        QCOMPARE(chosen.value_or(QString()), key);
        // value_or() above turns "no account" into an empty string. This line tells the two apart:
        // a row with an empty key must give an empty optional, not one that holds an empty string.
        QCOMPARE(chosen.has_value(), !key.isEmpty());
    }

    void shownAndShared()
    {
        // The code is a JSON number on purpose; the ready page must show it as the text 4242.
        const QJsonObject result{{"election_code", 4242}, {"election_name", "Kamati ya Shule"}};
        QCOMPARE(rules::roomNameShown(result, " typed "), QStringLiteral("Kamati ya Shule"));
        // Without a name in the result, the typed one is shown, trimmed.
        QCOMPARE(rules::roomNameShown(QJsonObject(), " typed "), QStringLiteral("typed"));
        QCOMPARE(rules::roomCodeShown(result), QStringLiteral("4242"));
        // A null code gives an empty string, not "null" or "0".
        QCOMPARE(rules::roomCodeShown(QJsonObject{{"election_code", QJsonValue::Null}}), QString());

        // shareText() takes the wording as a function of name and code. Joining them with a bar
        // makes a swap of the two visible in the result.
        const auto sentence = [](const QString &name, const QString &code) { return name + "|" + code; };
        QCOMPARE(rules::shareText(sentence, "Kamati", "AB12", "https://k.example/vote/AB12", "https://k.example/"),
                 QStringLiteral("Kamati|AB12\nhttps://k.example/vote/AB12"));
        // With no voting link, the last argument takes its place on the second line, so the shared
        // text still ends in an address.
        QCOMPARE(rules::shareText(sentence, "Kamati", "AB12", QString(), "https://k.example/"),
                 QStringLiteral("Kamati|AB12\nhttps://k.example/"));
    }
};

// Supplies main(). The .moc include below it is needed because the Q_OBJECT class is declared in a
// .cpp file; without it the class would not link.
QTEST_MAIN(TestCreateRoomRules)
#include "tst_create_room_rules.moc"
