// Creating a voting room from the program: "register" checks the room's and the organizer's details and
// sends a six-digit code by SMS to the organizer's phone; "resend" sends a new code for the same
// registration; "verify" takes the code and creates the room with its organizer account. The later steps
// name nothing but the code: the registration belongs to the device that sent it.
#include "service.h"

#include "clock.h"
#include "log.h"
#include "phone.h"
#include "secrets.h"
#include "sms.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>

namespace {

const QString purpose = QStringLiteral("creator");

QJsonObject registerRoom(Ctx &ctx)
{
    const QString kind = ctx.text("vote_type").trimmed();
    if (kind != QLatin1String("private") && kind != QLatin1String("public"))
        refuse(400, ctx.t("creator_kind"));
    const QString roomName = ctx.text("room_name").trimmed();
    const QString firstName = ctx.text("first_name").trimmed();
    const QString lastName = ctx.text("last_name").trimmed();
    const QString password = ctx.text("password");
    const QString typedPhone = ctx.text("phone").trimmed();
    if (roomName.isEmpty() || firstName.isEmpty() || lastName.isEmpty() || typedPhone.isEmpty() ||
        password.trimmed().isEmpty())
        refuse(400, ctx.t("creator_fields"));
    if (roomName.size() > 50 || firstName.size() > 20 || lastName.size() > 20)
        refuse(400, ctx.t("creator_too_long"));
    static const QRegularExpression national(QStringLiteral("^0[67][0-9]{8}$"));
    if (!national.match(typedPhone).hasMatch())
        refuse(400, ctx.t("phone_invalid"));
    const QString phone = Phone::normalize(typedPhone);
    const QString email = ctx.text("email").trimmed();
    static const QRegularExpression mail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!email.isEmpty() && (email.size() > 50 || !mail.match(email).hasMatch()))
        refuse(400, ctx.t("creator_email"));
    if (password.size() < 8)
        refuse(400, ctx.t("creator_password"));
    // The password is kept only as its hash, with the rest of the registration, until the code comes.
    const QJsonObject registration{{"vote_type", kind},
                                   {"room_name", roomName},
                                   {"name", firstName + QLatin1Char(' ') + lastName},
                                   {"email", email},
                                   {"password", Secrets::hashPassword(password)}};
    Sms::issue(ctx, purpose, phone, registration);
    return QJsonObject{{"message", ctx.t("code_sent", {{"phone", Phone::display(phone)}})}};
}

// The device's latest registration still waiting for its code (pending, or replaced by a newer code).
QVariantMap waiting(const Ctx &ctx)
{
    return ctx.db.one(QStringLiteral("SELECT phone, subject, state FROM sms_codes WHERE device=? AND purpose=? "
                                     "ORDER BY id DESC LIMIT 1"),
                      {ctx.token, purpose});
}

QJsonObject resend(Ctx &ctx)
{
    const QVariantMap last = waiting(ctx);
    if (last.isEmpty() || last.value("state").toString() != QLatin1String("pending"))
        refuse(400, ctx.t("creator_none"), QJsonObject{{"restart", true}});
    const QString phone = last.value("phone").toString();
    Sms::issue(ctx, purpose, phone, QJsonDocument::fromJson(last.value("subject").toString().toUtf8()).object());
    return QJsonObject{{"message", ctx.t("code_sent", {{"phone", Phone::display(phone)}})}};
}

QString freshRoomCode(const Ctx &ctx)
{
    for (;;) {
        const QString code = Secrets::randomHex(3).toUpper();
        if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM rooms WHERE code=?"), {code}) == 0)
            return code;
    }
}

QJsonObject verify(Ctx &ctx)
{
    const Sms::Confirmed confirmed = Sms::verify(ctx, purpose, ctx.text("verification_code"));
    const QJsonObject r = confirmed.subject;
    const QString code = freshRoomCode(ctx);
    const QString name = r.value("room_name").toString();
    const qint64 roomId = ctx.db.insert(
        QStringLiteral("INSERT INTO rooms(type, name, organization, code, uuid) VALUES(?,?,?,?,?)"),
        {r.value("vote_type").toString(), name, name, code, QUuid::createUuid().toString(QUuid::WithoutBraces)});
    const QString email = r.value("email").toString();
    const qint64 organizer = ctx.db.insert(
        QStringLiteral("INSERT INTO accounts(type, name, phone, email, password, room_id) VALUES(?,?,?,?,?,?)"),
        {QStringLiteral("admin"), r.value("name").toString(), confirmed.phone,
         email.isEmpty() ? QVariant() : QVariant(email), r.value("password").toString(), roomId});
    ctx.db.run(QStringLiteral("UPDATE rooms SET owner_id=? WHERE id=?"), {organizer, roomId});
    Log::line(
        QStringLiteral("room %1 created (%2) by account %3").arg(code, r.value("vote_type").toString()).arg(organizer));
    return QJsonObject{
        {"election_code", code}, {"election_name", name}, {"message", ctx.t("room_created", {{"name", name}})}};
}

QJsonObject creator(Ctx &ctx)
{
    const QString step = ctx.text("step");
    if (step == QLatin1String("register"))
        return registerRoom(ctx);
    if (step == QLatin1String("resend"))
        return resend(ctx);
    if (step == QLatin1String("verify"))
        return verify(ctx);
    refuse(400, ctx.t("creator_step"));
}

} // namespace

void addCreatorRoutes(Service &service)
{
    service.addForm(QStringLiteral("creator"), Service::FormKind::Json, false, creator);
}
