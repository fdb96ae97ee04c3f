/*
 * Loads the member's ballot, keeps the picks made on the page apart from it, and sends the two
 * merged as one form. A pick overrides the choice stored by the service until a submission
 * succeeds; then the picks are dropped and the ballot is loaded again. A change in the loader runs
 * loaded(), which rebuilds the page's map, while choose() signals the choices alone. Checks before
 * sending read the loaded answer, not the map made for the page.
 */
#include "ui/voter_screens/voter_home.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/formats.h"
#include "ui/common/loader.h"
#include "ui/common/toasts.h"

#include <QPointer>

using namespace fields;

void VoterHome::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    connect(m_loader, &Loader::changed, this, &VoterHome::loaded);
}

QCoro::Task<QVariant> VoterHome::fetch()
{
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("ballot"));
    co_return QVariant(answer);
}

QJsonObject VoterHome::answer() const
{
    return m_loader ? m_loader->result().toJsonObject() : QJsonObject();
}

// The pick made here wins over the stored one: with my_choice 7 and a pick of 9 for the same
// position, 9 is shown and sent. A position without a whole-number id cannot have a pick, so it
// falls back to my_choice.
std::optional<qint64> VoterHome::shownChoice(const QJsonObject &position) const
{
    const std::optional<qint64> id = optionalId(position, "id");
    if (id && m_choices.contains(*id))
        return m_choices.value(*id);
    return optionalId(position, "my_choice");
}

QVariantMap VoterHome::shownChoices() const
{
    QVariantMap shown;
    for (const QJsonObject &position : objects(answer(), "positions")) {
        // Unanswered positions get no entry. The key is the id as text, the same value that
        // loaded() puts under "key", so the page can match the two.
        if (const std::optional<qint64> choice = shownChoice(position))
            shown.insert(text(position, "id"), *choice);
    }
    return shown;
}

// Builds what the page shows from the answer; the shown choices are separate, so that a pick redraws the
// marks and nothing else.
void VoterHome::loaded()
{
    const QJsonObject data = answer();
    const QJsonObject room = object(data, "room");
    const bool voting = text(room, "phase") == QLatin1String("voting");
    const QString lang = state()->lang();

    QVariantList decisions;
    for (const QJsonObject &decision : objects(data, "decisions")) {
        // The time left is worked out against the clock at this moment and stays as it is until
        // loaded() runs again.
        decisions.append(QVariantMap{
            {QStringLiteral("id"), text(decision, "id")},
            {QStringLiteral("question"), text(decision, "question")},
            {QStringLiteral("timeLeft"),
             formats::timeLeft(lang, orNull(decision.value(QLatin1String("closes_at"))), QDateTime::currentDateTime())},
        });
    }

    QVariantList positions;
    for (const QJsonObject &position : objects(data, "positions")) {
        const QString name = text(position, "name");
        QVariantList candidates;
        for (const QJsonObject &candidate : objects(position, "candidates")) {
            // A missing id becomes -1 for the page. choose() compares with the answer itself,
            // where a missing id equals no number, so such an entry cannot be picked through its
            // -1.
            candidates.append(QVariantMap{
                {QStringLiteral("id"), optionalId(candidate, "id").value_or(-1)},
                {QStringLiteral("name"), text(candidate, "name")},
                {QStringLiteral("photo"), text(candidate, "photo")},
                // What a screen reader says for the choice: the candidate and the position.
                {QStringLiteral("accessibleName"), text(candidate, "name") + QStringLiteral(", ") + name},
            });
        }
        positions.append(QVariantMap{
            {QStringLiteral("id"), optionalId(position, "id").value_or(-1)},
            {QStringLiteral("key"), text(position, "id")},
            {QStringLiteral("name"), name},
            {QStringLiteral("candidates"), candidates},
        });
    }

    // A null or absent meeting is not an object, so it gives false and an empty title.
    const bool hasMeeting = isObject(data, "meeting");
    m_ballot = QVariantMap{
        {QStringLiteral("loaded"), m_loader->hasResult()},
        {QStringLiteral("room"), room.toVariantMap()},
        {QStringLiteral("voting"), voting},
        {QStringLiteral("hasMeeting"), hasMeeting},
        {QStringLiteral("meetingTitle"), hasMeeting ? text(object(data, "meeting"), "title") : QString()},
        {QStringLiteral("decisions"), decisions},
        {QStringLiteral("positions"), positions},
        {QStringLiteral("showChangeVotes"), voting && flag(data, "voted")},
        {QStringLiteral("showNoPositions"), positions.isEmpty()},
        {QStringLiteral("showSubmit"), voting && !positions.isEmpty()},
    };
    // Both signals are needed: shownChoices() is worked out from the answer too, so a new answer
    // can change the marks without a pick.
    emit ballotChanged();
    emit choicesChanged();
}

void VoterHome::choose(qint64 positionId, qint64 candidateId)
{
    if (!fields::flag(m_ballot, "voting"))
        return;
    // Only a candidate standing for that position can be picked for it.
    bool known = false;
    // Both ids come from the page, so they are looked up in the loaded answer before the pick is
    // kept.
    for (const QJsonObject &position : objects(answer(), "positions")) {
        if (optionalId(position, "id") != positionId)
            continue;
        for (const QJsonObject &candidate : objects(position, "candidates"))
            known = known || optionalId(candidate, "id") == candidateId;
    }
    if (!known)
        return;
    // Replaces an earlier pick for the same position, so there is at most one per position.
    m_choices.insert(positionId, candidateId);
    emit choicesChanged();
}

void VoterHome::submit()
{
    send();
}

// Before start() there is no loader and nothing happens. Unsent picks are not cleared here.
void VoterHome::reload()
{
    if (m_loader)
        m_loader->restart();
}

QCoro::Task<> VoterHome::send()
{
    const QJsonObject data = answer();
    const QJsonObject room = object(data, "room");
    // The busy check stops a second submission while the first waits for its reply.
    if (m_busy || text(room, "phase") != QLatin1String("voting"))
        co_return;
    const QList<QJsonObject> positions = objects(data, "positions");
    if (positions.isEmpty())
        co_return;

    Params fields{{QStringLiteral("election_id"), text(room, "id")}, {QStringLiteral("csrf_token"), state()->csrf()}};
    // Stops at the first position without a choice, before anything is sent or the busy flag is
    // set. Position 3 with candidate 9 becomes the field position_3 with the value 9.
    for (const QJsonObject &position : positions) {
        const std::optional<qint64> choice = shownChoice(position);
        if (!choice) {
            toast(state()->t(QStringLiteral("choose_for_each")), false);
            co_return;
        }
        fields.append({QStringLiteral("position_") + text(position, "id"), QString::number(*choice)});
    }

    // The screen may be closed while the request runs, so self is checked on both paths after the
    // wait before a member is used.
    QPointer<VoterHome> self(this);
    setBusy(true);
    try {
        const QString path = QStringLiteral("voter/submit_vote");
        const QJsonObject reply = co_await state()->api().form(path, fields);
        if (!self)
            co_return;
        toast(text(reply, "message"), true);
        // The service's stored choices are what counts now.
        m_choices.clear();
        // The picks are cleared before the restart, or they would still hide the my_choice values
        // it brings. Clearing sends no signal; loaded() emits choicesChanged when the loader
        // changes.
        m_loader->restart();
    } catch (const ApiException &error) {
        if (!self)
            co_return;
        // The picks are kept on a failure, so the same ballot can be sent again.
        toast(error.message, false);
    }
    // Reached after a reply and after a caught failure, so the page can submit again in both
    // cases.
    setBusy(false);
}

void VoterHome::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
