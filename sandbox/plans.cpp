// Service plans and their payment: the plans a room may move up to ("plans"), the order placed for one and
// paying it by a prompt to the payer's phone or by a manual transfer, all posted to the room's
// "<dir>/pay". Prompts are simulated: what the payer does is scripted through "_sandbox/payment" (by
// default the payer confirms on the second status check).
#include "service.h"

#include "clock.h"
#include "log.h"
#include "organizer.h"
#include "payments.h"
#include "phone.h"
#include "secrets.h"

#include <cmath>

namespace {

// One row of the price list. The id is what orders and room_plans store, so changing one here
// detaches the rows already written with it. The price is a double because one plan costs 2.5 a
// voter; placeOrder() rounds the total up to whole shillings.
struct Plan
{
    int id;
    const char *name; // nullptr: the free plan, named in the person's language
    double price;     // TZS per member or voter
    // The count bought must lie from min to max, both included. For a paid plan the room then gets
    // the count it bought as its ceiling, not this max.
    int min, max, votingDays;
    int limit; // positions or categories; 0: unlimited
    bool liveResults;
};

// In the order offered, smallest first; the first of each kind is free and is every room's plan until
// a paid one is bought.
const QList<Plan> &plansOf(bool isPublic)
{
    // The position in the list is the rank of the plan: currentIndex() returns it, and
    // placeOrder() and plans() compare ranks, never prices or ids. A new plan must therefore be
    // put in by size. Ids do not repeat between the two lists, so a plan of the other kind of room
    // is simply not found.
    static const QList<Plan> members{
        {1, nullptr, 0, 1, 30, 3, 3, false},
        {2, "Msingi", 500, 10, 100, 7, 6, true},
        {3, "Shirika", 400, 50, 500, 14, 0, true},
        {4, "Taifa", 300, 200, 5000, 30, 0, true},
    };
    static const QList<Plan> awards{
        {11, nullptr, 0, 1, 200, 7, 3, false},
        {12, "Tuzo Ndogo", 50, 100, 2000, 14, 10, true},
        {13, "Tuzo Kubwa", 2.5, 1000, 50000, 30, 0, true},
    };
    return isPublic ? awards : members;
}

// A prompt not answered within this many minutes has expired on the payer's phone.
constexpr qint64 promptMinutes = 5;

QString planName(const Ctx &ctx, const Plan &plan)
{
    // The names are UTF-8 literals and are the same in every language; a null name must be tested
    // first, as it goes to the translated text instead.
    return plan.name ? QString::fromUtf8(plan.name) : ctx.t("plan_free");
}

QVariantMap roomOf(const Ctx &ctx)
{
    // An empty room becomes a 404 here, so callers can read the returned map without testing it
    // again. This counts on refuse() not returning, as do the other checks in these handlers.
    const QVariantMap room = Organizer::requireRoom(ctx);
    if (room.isEmpty())
        refuse(404, ctx.t("no_room"));
    return room;
}

// The room's plan now: its index in the list and, for a paid plan, its stored row.
int currentIndex(const Ctx &ctx, const QVariantMap &room, QVariantMap *row = nullptr)
{
    // A room that has bought nothing has no row here. The row is handed out even when empty, and
    // plans() tests for that to tell a bought ceiling from the one in the list.
    const QVariantMap stored =
        ctx.db.one(QStringLiteral("SELECT * FROM room_plans WHERE room_id=?"), {room.value("id")});
    if (row)
        *row = stored;
    const QList<Plan> &plans = plansOf(Organizer::isPublic(room));
    for (int i = 0; i < plans.size(); ++i) {
        if (!stored.isEmpty() && plans.at(i).id == stored.value("plan_id").toInt())
            return i;
    }
    // Index 0 is the free plan. It is the answer both for a room without a row and for a stored
    // plan_id that is not in the list for this kind of room.
    return 0;
}

QString csrfOf(const Ctx &ctx)
{
    // Read by the device's token, so the value given out with the plans belongs to the device that
    // asked.
    return ctx.db.value(QStringLiteral("SELECT csrf FROM devices WHERE token=?"), {ctx.token}).toString();
}

bool livePrompt(const Ctx &ctx, qint64 orderId)
{
    // The age is tested as well as the status, because a prompt is marked failed only when
    // somebody checks it. One sent six minutes ago and never checked still says pending, yet must
    // not block a new order or prompt. At exactly five minutes it is no longer live, which agrees
    // with the expiry test in checkStatus().
    return ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM pay_prompts WHERE order_id=? AND status='pending' AND "
                                       "created>?"),
                        {orderId, Clock::fromNow(-promptMinutes)}) > 0;
}

QJsonObject orderRecord(const Ctx &ctx, const QVariantMap &order, bool isPublic)
{
    // Stays empty if the order's plan is not in the list for this kind of room. The amount comes
    // from the order's own row, so a later change of price does not alter what is still to be
    // paid.
    QString plan;
    for (const Plan &p : plansOf(isPublic)) {
        if (p.id == order.value("plan_id").toInt())
            plan = planName(ctx, p);
    }
    return QJsonObject{{"order", order.value("id").toLongLong()},
                       {"amount", order.value("amount").toLongLong()},
                       {"plan", plan},
                       {"code", order.value("code").toString()}};
}

QJsonObject plans(Ctx &ctx)
{
    const QVariantMap room = roomOf(ctx);
    const bool isPublic = Organizer::isPublic(room);
    QVariantMap stored;
    const int now = currentIndex(ctx, room, &stored);
    const QList<Plan> &list = plansOf(isPublic);

    QJsonObject current{{"name", planName(ctx, list.at(now))}};
    // The ceiling is the count paid for: a room that bought plan 3 for 120 members shows 120, not
    // the 500 of the list. The list's figure serves only rooms with no stored row.
    current.insert("max", stored.isEmpty() ? list.at(now).max : stored.value("max").toLongLong());
    if (!stored.value("until").isNull() && !stored.isEmpty())
        current.insert("until", stored.value("until").toString());

    QJsonArray offered;
    // Bigger plans alone can be bought. With the second plan current (index 1), indexes 2 and 3
    // get can_buy, while the free plan and the current one do not; placeOrder() applies the same
    // rule again when the order comes.
    for (int i = 0; i < list.size(); ++i) {
        const Plan &p = list.at(i);
        QJsonObject plan{{"id", p.id},
                         {"name", planName(ctx, p)},
                         {"current", i == now},
                         {"can_buy", i > now},
                         {"free", p.price == 0},
                         {"price", p.price},
                         {"min", p.min},
                         {"max", p.max},
                         {"voting_days", p.votingDays},
                         {"live_results", p.liveResults}};
        // Left out when 0, so that the page reads a missing limit as unlimited rather than as none
        // allowed.
        if (p.limit > 0)
            plan.insert("limit", p.limit);
        offered.append(plan);
    }

    QJsonObject answer{{"type", room.value("type").toString()},
                       {"current", current},
                       {"used", Organizer::numbers(ctx.db, room).value("members").toInteger()},
                       {"plans", offered},
                       {"csrf", csrfOf(ctx)},
                       {"pay", QJsonObject{{"page", Organizer::dir(room) + QStringLiteral("/pay")},
                                           {"auto", true},
                                           {"lipa", QStringLiteral("5544332")},
                                           {"lipa_name", QStringLiteral("KELVORA SANDBOX LTD")},
                                           {"phone", textOrNull(ctx.account().value("phone"))}}}};
    // The newest waiting order, so that the page can go on with its payment after a reload. Paid
    // and replaced orders are not shown, and the key is absent when nothing waits.
    const QVariantMap pending =
        ctx.db.one(QStringLiteral("SELECT * FROM orders WHERE room_id=? AND status='pending' ORDER BY id DESC LIMIT 1"),
                   {room.value("id")});
    if (!pending.isEmpty())
        answer.insert("pending", orderRecord(ctx, pending, isPublic));
    return answer;
}

// An order for a bigger plan: the count within the plan's range, priced here (the client's
// "calculated_amount" is never read). A newer order replaces one still waiting, unless a prompt for
// that one is on the payer's phone.
QJsonObject placeOrder(Ctx &ctx, const QVariantMap &room)
{
    const bool isPublic = Organizer::isPublic(room);
    const QList<Plan> &list = plansOf(isPublic);
    const std::optional<qint64> planId = ctx.integer(QStringLiteral("plan_id"));
    // Stays -1 when plan_id is missing, is no integer or names a plan of the other kind of room;
    // all three end in the same 404.
    int index = -1;
    for (int i = 0; i < list.size(); ++i) {
        if (planId && list.at(i).id == *planId)
            index = i;
    }
    if (index < 0)
        refuse(404, ctx.t("plan_unknown"));
    // The same plan is refused too, not just a smaller one. As the current index is at least 0,
    // the free plan at index 0 can never be ordered.
    if (index <= currentIndex(ctx, room))
        refuse(409, ctx.t("plan_not_bigger"));
    const Plan &plan = list.at(index);
    const std::optional<qint64> count =
        ctx.integer(isPublic ? QStringLiteral("selected_voters") : QStringLiteral("selected_members"));
    // Both ends are allowed: for plan 3 the counts 50 and 500 pass, 49 and 501 do not. The count
    // must be tested for presence before it is read.
    if (!count || *count < plan.min || *count > plan.max)
        refuse(400, ctx.t("plan_count_range", {{"a", QString::number(plan.min)}, {"b", QString::number(plan.max)}}));

    const QList<QVariantMap> waiting =
        ctx.db.all(QStringLiteral("SELECT id FROM orders WHERE room_id=? AND status='pending'"), {room.value("id")});
    // All waiting orders are looked at before anything is written. Replacing one with a live
    // prompt would let the payer confirm a payment for an order that no longer counts.
    for (const QVariantMap &old : waiting) {
        if (livePrompt(ctx, old.value("id").toLongLong()))
            refuse(409, ctx.t("pay_prompt_live"));
    }
    // Rounded up, so a fraction of a shilling is never lost: 1001 voters at 2.5 make 2502.5,
    // stored as 2503. The plans with whole prices are not affected.
    const qint64 amount = qint64(std::ceil(double(*count) * plan.price));
    const QString code = QStringLiteral("SUB-") + Secrets::randomHex(4).toUpper();
    // Replacing the old orders and adding the new one belong together. If the insert failed after
    // the update alone, the room would be left with no order to pay.
    Transaction tx(ctx.db);
    ctx.db.run(QStringLiteral("UPDATE orders SET status='replaced' WHERE room_id=? AND status='pending'"),
               {room.value("id")});
    const qint64 id = ctx.db.insert(
        QStringLiteral("INSERT INTO orders(room_id, plan_id, count, amount, code, created) VALUES(?,?,?,?,?,?)"),
        {room.value("id"), plan.id, *count, amount, code, Clock::nowText()});
    tx.commit();
    Log::line(QStringLiteral("order %1: plan %2 for %3, TZS %4").arg(id).arg(plan.id).arg(*count).arg(amount));
    return QJsonObject{{"order", id},
                       {"amount", amount},
                       {"plan", planName(ctx, plan)},
                       {"subscription_code", code},
                       {"message", ctx.t("order_placed")}};
}

// The room's order named by "order", which must still wait for its payment.
QVariantMap payableOrder(const Ctx &ctx, const QVariantMap &room)
{
    const std::optional<qint64> id = ctx.integer(QStringLiteral("order"));
    // The room is part of the search, so the number of another room's order gives the same 404 as
    // a number that does not exist.
    const QVariantMap order =
        id ? ctx.db.one(QStringLiteral("SELECT * FROM orders WHERE id=? AND room_id=?"), {*id, room.value("id")})
           : QVariantMap();
    if (order.isEmpty())
        refuse(404, ctx.t("order_unknown"));
    const QString status = order.value("status").toString();
    if (status == QLatin1String("paid"))
        refuse(409, ctx.t("order_paid"));
    // Whatever is neither paid nor pending is reported as replaced, the status placeOrder() gives
    // to orders it supersedes. A new status would get this message too.
    if (status != QLatin1String("pending"))
        refuse(409, ctx.t("order_replaced"));
    return order;
}

QString payerPhone(const Ctx &ctx, const QString &field)
{
    // The national form is what gets stored and shown: "+255 712 345 678" becomes "0712345678". An
    // empty field and a number that is not a mobile one give the same refusal.
    const QString phone = Phone::normalize(ctx.text(field).trimmed());
    if (phone.isEmpty())
        refuse(400, ctx.t("phone_invalid"));
    return phone;
}

QJsonObject sendPrompt(Ctx &ctx, const QVariantMap &room)
{
    const QVariantMap order = payableOrder(ctx, room);
    const QString phone = payerPhone(ctx, QStringLiteral("phone"));
    // One live prompt per order: a second is accepted once the first has been settled or has run
    // out, provided the order still waits.
    if (livePrompt(ctx, order.value("id").toLongLong()))
        refuse(409, ctx.t("pay_prompt_live"));
    // The script is copied into the prompt's row below, so what the payer will do is fixed when
    // the prompt is sent. Changing or clearing the script later affects new prompts, not this one.
    QVariantMap script = ctx.db.one(QStringLiteral("SELECT * FROM pay_script WHERE id=1"));
    // With no script stored the payer confirms on the second check. paymentControl() reports the
    // same default, so the two must be changed together.
    if (script.isEmpty())
        script = {{"outcome", QStringLiteral("completed")}, {"after", 2}, {"message", QVariant()}};
    const QString reference = QStringLiteral("KV") + Secrets::randomHex(5).toUpper();
    // The status and the count of checks are not given, so they start from the table's defaults;
    // livePrompt() and checkStatus() look for "pending".
    ctx.db.run(QStringLiteral("INSERT INTO pay_prompts(reference, order_id, phone, outcome, after, message, created) "
                              "VALUES(?,?,?,?,?,?,?)"),
               {reference, order.value("id"), phone, script.value("outcome"), script.value("after"),
                script.value("message"), Clock::nowText()});
    Log::line(QStringLiteral("payment prompt %1 for order %2 sent to %3")
                  .arg(reference)
                  .arg(order.value("id").toLongLong())
                  .arg(phone));
    return QJsonObject{{"reference", reference},
                       {"message", ctx.t("pay_prompt_sent", {{"phone", Phone::display(phone)}})}};
}

// The payment is in: the order is paid and the room moves to its plan for a year.
void complete(const Ctx &ctx, const QVariantMap &order)
{
    // Both writes or neither: without the transaction a failure between them could leave an order
    // marked paid while the room keeps its old plan.
    Transaction tx(ctx.db);
    ctx.db.run(QStringLiteral("UPDATE orders SET status='paid' WHERE id=?"), {order.value("id")});
    // The count ordered becomes the room's ceiling, and the new row takes the place of the earlier
    // plan's. The end is given in minutes: 365 * 24 * 60 = 525600, counted from the payment and
    // not from the order.
    ctx.db.run(QStringLiteral("INSERT OR REPLACE INTO room_plans(room_id, plan_id, max, until) VALUES(?,?,?,?)"),
               {order.value("room_id"), order.value("plan_id"), order.value("count"), Clock::fromNow(365 * 24 * 60)});
    tx.commit();
    Log::line(QStringLiteral("order %1 paid").arg(order.value("id").toLongLong()));
}

QJsonObject checkStatus(Ctx &ctx, const QVariantMap &room)
{
    const std::optional<qint64> orderId = ctx.integer(QStringLiteral("order"));
    // The reference, the order and the room must all agree, so a reference cannot be followed from
    // another room or under another order's number. A missing order number is searched for as 0
    // and ends in the same 404.
    const QVariantMap prompt = ctx.db.one(
        QStringLiteral("SELECT p.* FROM pay_prompts p JOIN orders o ON o.id=p.order_id WHERE p.reference=? AND "
                       "p.order_id=? AND o.room_id=?"),
        {ctx.text(QStringLiteral("reference")), orderId.value_or(0), room.value("id")});
    if (prompt.isEmpty())
        refuse(404, ctx.t("pay_reference_unknown"));
    QString status = prompt.value("status").toString();
    QString message = prompt.value("message").toString();
    // Checking is what moves the simulation on: each check of a pending prompt counts one and may
    // settle it. A settled prompt skips this block, so asking again repeats the stored result
    // without counting or paying again.
    if (status == QLatin1String("pending")) {
        // The present check is included. With "after" at 2, the first one gives 1 and the prompt
        // stays pending, the second gives 2 and the scripted outcome takes effect.
        const int checks = prompt.value("checks").toInt() + 1;
        const QString outcome = prompt.value("outcome").toString();
        // Expiry is tested before the outcome, so a prompt scripted to complete still fails if the
        // check that would settle it comes five minutes or more after sending. It is also how a
        // prompt scripted as "never" comes to an end.
        if (Clock::parse(prompt.value("created").toString()).addSecs(promptMinutes * 60) <= Clock::now()) {
            status = QStringLiteral("failed");
            message = ctx.t("pay_prompt_expired");
        } else if (outcome != QLatin1String("never") && checks >= prompt.value("after").toInt()) {
            status = outcome;
            // A text given by the script wins; the standard one fills in when there is none. It is
            // saved with the prompt, so later checks repeat the text in the language of the check
            // that settled it.
            if (status == QLatin1String("failed") && message.isEmpty())
                message = ctx.t("pay_declined");
        }
        ctx.db.run(QStringLiteral("UPDATE pay_prompts SET checks=?, status=?, message=? WHERE reference=?"),
                   {checks, status, message.isEmpty() ? QVariant() : QVariant(message), prompt.value("reference")});
        if (status == QLatin1String("completed")) {
            const QVariantMap order =
                ctx.db.one(QStringLiteral("SELECT * FROM orders WHERE id=?"), {prompt.value("order_id")});
            // An order replaced meanwhile cannot be, since a live prompt keeps it; paid twice neither.
            if (order.value("status").toString() == QLatin1String("pending"))
                complete(ctx, order);
        }
    }
    QJsonObject answer{{"status", status}};
    // A script may set a message with any outcome, but it is passed on for a failed prompt alone;
    // a cancelled one is told by its status.
    if (status == QLatin1String("failed"))
        answer.insert("message", message);
    return answer;
}

QJsonObject manualDetails(Ctx &ctx, const QVariantMap &room)
{
    // The order must still be waiting, but it is not changed here: it stays pending after the
    // details are stored. It can therefore still be paid by a prompt or receive another set of
    // details.
    const QVariantMap order = payableOrder(ctx, room);
    const QString transaction = ctx.text(QStringLiteral("transaction_id")).trimmed();
    // Inner runs of spaces are reduced to one in the name, while the transaction number keeps its
    // inside as typed and loses only the spaces around it.
    const QString name = ctx.text(QStringLiteral("sender_name")).simplified();
    if (transaction.isEmpty() || transaction.size() > 40)
        refuse(400, ctx.t("pay_txid_missing"));
    if (name.isEmpty() || name.size() > 120)
        refuse(400, ctx.t("pay_name_missing"));
    const QString phone = payerPhone(ctx, QStringLiteral("sender_phone"));
    ctx.db.insert(QStringLiteral("INSERT INTO pay_manual(order_id, transaction_id, sender_name, sender_phone, at) "
                                 "VALUES(?,?,?,?,?)"),
                  {order.value("id"), transaction, name, phone, Clock::nowText()});
    Log::line(QStringLiteral("manual payment details for order %1").arg(order.value("id").toLongLong()));
    return QJsonObject{{"message", ctx.t("pay_manual_received")}};
}

QJsonObject pay(Ctx &ctx)
{
    const QVariantMap room = roomOf(ctx);
    // The presence of the field decides, not its value: a post without it is a new order, while an
    // empty pay_action goes on to the 400 at the end.
    if (!ctx.fields.contains(QLatin1String("pay_action")))
        return placeOrder(ctx, room);
    const QString action = ctx.text(QStringLiteral("pay_action"));
    if (action == QLatin1String("auto"))
        return sendPrompt(ctx, room);
    if (action == QLatin1String("status"))
        return checkStatus(ctx, room);
    if (action == QLatin1String("manual"))
        return manualDetails(ctx, room);
    refuse(400, ctx.t("operation_unknown"));
}

} // namespace

// Reads and sets the payer's script and shows the prompts and manual details stored so far. It
// takes the database rather than a Ctx, so it covers all rooms at once and its messages are not
// translated. The status starts at 200 and is changed only by the two early returns; an accepted
// GET, POST or DELETE goes on to the same answer, which shows the state after the change.
QJsonObject paymentControl(const Db &db, const QByteArray &method, const QJsonObject &body, int *status)
{
    *status = 200;
    if (method == "POST") {
        const QString outcome = body.value("outcome").toString();
        static const QStringList outcomes{"completed", "failed", "cancelled", "never"};
        const QJsonValue after = body.value("after");
        // A missing "after" is allowed and becomes 2 below, but null is not, since it is neither
        // undefined nor a number. A fraction such as 2.5 is refused as well: toInt() gives 0 for a
        // number that is not whole.
        if (!outcomes.contains(outcome) || (!after.isUndefined() && (!after.isDouble() || after.toInt() < 1))) {
            *status = 400;
            return QJsonObject{{"message", QStringLiteral("\"outcome\" must be completed, failed, cancelled or never; "
                                                          "\"after\" a number of status checks from 1 up.")}};
        }
        const QJsonValue message = body.value("message");
        // The script is always row 1, the one sendPrompt() reads, so a new script replaces the
        // old. A message that is missing or no string is stored as NULL, and a failed prompt then
        // gets the standard text.
        db.run(
            QStringLiteral("INSERT OR REPLACE INTO pay_script(id, outcome, after, message) VALUES(1,?,?,?)"),
            {outcome, after.isUndefined() ? 2 : after.toInt(), message.isString() ? message.toString() : QVariant()});
        Log::line(QStringLiteral("payment prompts will be %1").arg(outcome));
    } else if (method == "DELETE") {
        // Payments start over: every room back on its free plan, no orders, no prompts, no script.
        for (const char *table : {"pay_script", "pay_prompts", "pay_manual", "orders", "room_plans"})
            db.run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        Log::line(QStringLiteral("payments start over"));
    } else if (method != "GET") {
        *status = 405;
        return QJsonObject{{"message", QStringLiteral("GET, POST or DELETE.")}};
    }
    const QVariantMap script = db.one(QStringLiteral("SELECT * FROM pay_script WHERE id=1"));
    QJsonArray prompts;
    // Several prompts can carry the same time, so rowid settles their order.
    for (const QVariantMap &p : db.all(QStringLiteral("SELECT * FROM pay_prompts ORDER BY created, rowid")))
        prompts.append(QJsonObject{{"reference", p.value("reference").toString()},
                                   {"order", p.value("order_id").toLongLong()},
                                   {"phone", p.value("phone").toString()},
                                   {"status", p.value("status").toString()},
                                   {"checks", p.value("checks").toInt()}});
    QJsonArray manual;
    for (const QVariantMap &m : db.all(QStringLiteral("SELECT * FROM pay_manual ORDER BY id")))
        manual.append(QJsonObject{{"order", m.value("order_id").toLongLong()},
                                  {"transaction_id", m.value("transaction_id").toString()},
                                  {"sender_name", m.value("sender_name").toString()},
                                  {"sender_phone", m.value("sender_phone").toString()}});
    // An absent script is reported as the default that sendPrompt() will use, not as empty, so the
    // reader sees what the next prompt will do.
    return QJsonObject{{"script", script.isEmpty() ? QJsonObject{{"outcome", "completed"}, {"after", 2}}
                                                   : QJsonObject{{"outcome", script.value("outcome").toString()},
                                                                 {"after", script.value("after").toInt()}}},
                       {"prompts", prompts},
                       {"manual", manual}};
}

void addPlanRoutes(Service &service)
{
    // One handler serves both payment paths. The list of plans follows the kind of the room found
    // for the request, not the path it was posted to.
    service.addAction(QStringLiteral("plans"), Service::Method::Get, plans);
    for (const QString &dir : {QStringLiteral("admin"), QStringLiteral("padmin")})
        service.addForm(dir + QStringLiteral("/pay"), Service::FormKind::Json, true, pay);
}
