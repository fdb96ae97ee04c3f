/*
 * Loads one decision by its identifier, flattens the answer into the map the page shows, and posts
 * the viewer's vote. Each change of the loader runs rebuild(), which replaces the whole map, while
 * the form's state (selection, phone, code, notice) lives in separate members announced by
 * formChanged. The three buttons all go through answer(), which handles one request at a time and
 * restarts the loader once the service reports the vote as done.
 */
#include "ui/decision_screen/decision_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/formats.h"
#include "ui/common/loader.h"
#include "ui/common/toasts.h"
#include "ui/common/web_page.h"

#include <QPointer>
#include <QUrl>

using namespace fields;

void DecisionScreen::start()
{
    // The lambda calls fetch() anew for each load, so a load uses the identifier that is set when
    // it runs.
    m_loader = makeLoader([this] { return fetch(); });
    connect(m_loader, &Loader::changed, this, &DecisionScreen::rebuild);
    // A signed-in viewer finds the account's phone already filled in; without an account the field
    // is left alone.
    if (const std::optional<QJsonObject> account = state()->account())
        m_phone = text(*account, "phone");
    // Gives the page a complete map before the first answer: decision() is still empty, so
    // "loaded" is false and the lists are empty.
    rebuild();
}

void DecisionScreen::setD(const QString &d)
{
    if (d == m_d)
        return;
    m_d = d;
    // Only announces the new identifier; no load is started from here.
    emit dChanged();
}

QCoro::Task<QVariant> DecisionScreen::fetch()
{
    const QString action = QStringLiteral("decision");
    // As named locals these live in the coroutine frame, so they stay valid while the request is
    // awaited.
    const Params params{{QStringLiteral("d"), m_d}};
    const QJsonObject answer = co_await state()->api().get(action, params);
    co_return QVariant(answer);
}

QJsonObject DecisionScreen::decision() const
{
    // Empty before start() has made the loader and while there is no result, so callers test for
    // an empty object instead of a null loader.
    return m_loader ? object(m_loader->result().toJsonObject(), "decision") : QJsonObject();
}

void DecisionScreen::setPhone(const QString &phone)
{
    if (phone == m_phone)
        return;
    m_phone = phone;
    emit formChanged();
}

void DecisionScreen::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    emit formChanged();
}

void DecisionScreen::select(qint64 optionId)
{
    // The id is taken as given, without a look at the loaded options, and is kept across reloads
    // until another is chosen.
    m_selected = optionId;
    emit formChanged();
}

void DecisionScreen::vote()
{
    answer(QStringLiteral("member"));
}

void DecisionScreen::sendCode()
{
    answer(QStringLiteral("send"));
}

void DecisionScreen::confirmCode()
{
    answer(QStringLiteral("verify"));
}

// The action is taken by value because the callers pass temporaries, which a reference would
// outlive at the first wait. They also drop the returned task: a QCoro coroutine starts at once
// and runs on without being awaited.
QCoro::Task<> DecisionScreen::answer(QString action)
{
    if (m_busy)
        co_return;
    // All three actions need a chosen option, even "verify", because the option is posted again
    // with the code.
    if (!m_selected) {
        m_notice = state()->t(QStringLiteral("choose_one_answer"));
        m_noticeGood = false;
        emit formChanged();
        co_return;
    }
    // The screen may be destroyed while the request is on its way, so each path after the wait
    // checks this pointer before touching a member.
    QPointer<DecisionScreen> self(this);
    m_busy = true;
    m_notice.reset();
    emit formChanged();

    // The token comes from the decision as it was last loaded, not from the session.
    Params fields{{QStringLiteral("d"), m_d},
                  {QStringLiteral("token"), text(decision(), "token")},
                  {QStringLiteral("option"), QString::number(*m_selected)},
                  {QStringLiteral("action"), action}};
    // "member" goes out with the four common fields alone; "send" adds the phone and "verify" the
    // code, both without surrounding spaces.
    if (action == QLatin1String("send"))
        fields.append({QStringLiteral("phone"), m_phone.trimmed()});
    else if (action == QLatin1String("verify"))
        fields.append({QStringLiteral("code"), m_code.trimmed()});
    // The identifier goes into the address as a query value, so it is encoded as one.
    const QString path = QStringLiteral("decision?d=") + QString::fromLatin1(QUrl::toPercentEncoding(m_d));

    try {
        const QJsonObject reply = co_await state()->api().form(path, fields);
        if (!self)
            co_return;
        // A finished vote is told by a toast, since the notice belongs to a form that is about to
        // disappear.
        if (flag(reply, "done")) {
            toast(text(reply, "message"), true);
            m_codeStep = false;
            // Loaded again, the decision carries the recorded answer and the form goes away.
            m_loader->restart();
        } else {
            // Not done and not refused means a step on the way: after "send" the message turns
            // green and the code field replaces the phone field.
            m_notice = text(reply, "message");
            m_noticeGood = true;
            if (action == QLatin1String("send"))
                m_codeStep = true;
        }
    } catch (const ApiException &error) {
        if (!self)
            co_return;
        m_notice = error.message;
        m_noticeGood = false;
        // A refusal marked "restart" leads back to the phone field. Without that mark the code
        // step stays, so a mistyped code can be corrected and confirmed again.
        if (flag(error.body, "restart"))
            m_codeStep = false;
    }
    // Success and refusal both end here, so one formChanged publishes the notice, the step and the
    // end of the busy state together.
    m_busy = false;
    emit formChanged();
}

void DecisionScreen::share()
{
    const QJsonObject data = decision();
    // Nothing is shared until a decision has been loaded.
    if (data.isEmpty())
        return;
    const QString message = text(data, "question") + QLatin1Char('\n') + text(data, "link");
    web_page::open(*state(), web_page::whatsAppLink(message));
}

void DecisionScreen::rebuild()
{
    const QJsonObject data = decision();
    const QString stateName = text(data, "state");
    const bool open = stateName == QLatin1String("open");
    const bool upcoming = stateName == QLatin1String("upcoming");
    const bool closed = stateName == QLatin1String("closed");
    const bool isPublic = text(data, "audience") == QLatin1String("public");
    const QString lang = state()->lang();
    const QList<QJsonObject> options = objects(data, "options");

    const QJsonValue myVote = data.value(QLatin1String("my_vote"));
    // A missing key reads as undefined, and it counts as no vote just as an explicit null does.
    const bool hasMyVote = !myVote.isNull() && !myVote.isUndefined();
    QString myLabel;
    QVariantList optionList;
    for (const QJsonObject &option : options) {
        // Ids are compared as text, and the first match gives the label; if no option matches, the
        // label stays empty.
        if (hasMyVote && myLabel.isEmpty() && text(option, "id") == text(myVote))
            myLabel = text(option, "label");
        optionList.append(QVariantMap{{QStringLiteral("id"), optionalId(option, "id").value_or(-1)},
                                      {QStringLiteral("label"), text(option, "label")}});
    }

    // Results: hidden, none yet, or one bar per option (the leader wins once the decision is closed).
    QString results = QStringLiteral("hidden");
    QVariantList bars;
    const QJsonValue leader = data.value(QLatin1String("leader"));
    // Anything but a string means no leader. In a closed decision whose bars are shown, that is
    // reported as a tie.
    const bool hasLeader = leader.isString();
    if (flag(data, "results_visible")) {
        // With visible results and a total of 0 the page gets "none" and no bars, rather than a
        // row of empty ones.
        results = whole(data, "total") == 0 ? QStringLiteral("none") : QStringLiteral("bars");
        if (results == QLatin1String("bars")) {
            for (const QJsonObject &option : options) {
                bars.append(QVariantMap{
                    {QStringLiteral("label"), text(option, "label")},
                    {QStringLiteral("percent"), number(option, "percent")},
                    {QStringLiteral("votes"), whole(option, "votes")},
                    {QStringLiteral("winner"), closed && hasLeader && text(option, "label") == leader.toString()},
                });
            }
        }
    }

    // The answer form shows only while the decision is open and no vote is recorded, which is why
    // a reload after voting removes it. The time left is measured against the clock now, so it
    // moves on only when this runs again.
    m_view = QVariantMap{
        {QStringLiteral("loaded"), m_loader && m_loader->hasResult()},
        {QStringLiteral("kindLine"), state()->t(QStringLiteral("decision")).toUpper()},
        {QStringLiteral("room"), text(data, "room")},
        {QStringLiteral("question"), text(data, "question")},
        {QStringLiteral("details"), text(data, "details")},
        // "open" (green), "upcoming" (amber) or "other" (grey): the state pill's colour.
        {QStringLiteral("stateTone"), open       ? QStringLiteral("open")
                                      : upcoming ? QStringLiteral("upcoming")
                                                 : QStringLiteral("other")},
        {QStringLiteral("stateLabel"), state()->t(QStringLiteral("state_") + stateName)},
        {QStringLiteral("open"), open},
        {QStringLiteral("timeLeft"),
         open ? formats::timeLeft(lang, orNull(data.value(QLatin1String("closes_at"))), QDateTime::currentDateTime())
              : QString()},
        {QStringLiteral("upcoming"), upcoming},
        {QStringLiteral("opensLine"), upcoming
                                          ? state()->t(QStringLiteral("opens")) + QLatin1Char(' ') +
                                                formats::dateTime(lang, orNull(data.value(QLatin1String("opens_at"))))
                                          : QString()},
        {QStringLiteral("isPublic"), isPublic},
        {QStringLiteral("audienceLabel"),
         state()->t(isPublic ? QStringLiteral("anyone_can_vote") : QStringLiteral("members_only"))},
        {QStringLiteral("hasMyVote"), hasMyVote},
        {QStringLiteral("myVoteLine"),
         hasMyVote ? state()->t(QStringLiteral("your_vote_recorded")) + QStringLiteral(": ") + myLabel : QString()},
        {QStringLiteral("showAnswer"), open && !hasMyVote},
        {QStringLiteral("member"), flag(data, "logged_in_member")},
        {QStringLiteral("options"), optionList},
        {QStringLiteral("resultsTitle"),
         state()->t(closed ? QStringLiteral("final_result") : QStringLiteral("results_so_far"))},
        {QStringLiteral("results"), results},
        {QStringLiteral("bars"), bars},
        {QStringLiteral("tie"), results == QLatin1String("bars") && closed && !hasLeader},
    };
    emit viewChanged();
}
