/*
 * Cleans what is typed into the code field and opens what the code belongs to. Each edit can pass
 * through editCode, which returns the allowed text with a matching cursor, while find works on the
 * stored code. The voter's own room opens without a request; any other code goes to the service,
 * and the answer leads to an award page or a members-only notice. The busy flag keeps a second
 * search from starting meanwhile. After the notice the field cannot take focus until dialogClosed
 * has started a timer and it has run out.
 */
#include "ui/vote_screen/vote_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/loader.h"
#include "ui/common/toasts.h"

#include <QJsonArray>

namespace vote_code {

namespace {
bool isHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Whether `after` is `before` with text put in just before `cursorAfter` and nothing taken out (typing or
// a paste without a selection). Replacing a selection by a copy of itself and more reads as this too.
bool onlyInserted(const QString &before, const QString &after, int cursorAfter)
{
    // With "12AB" before, "123AB" after and the cursor at 3, the text grew by 1 and the insertion
    // began at 2. "12" on the left and "AB" on the right are unchanged, so this is a plain
    // insertion.
    const qsizetype grown = after.size() - before.size();
    const qsizetype start = cursorAfter - grown;
    if (grown <= 0 || start < 0 || cursorAfter > after.size())
        return false;
    return QStringView(after).left(start) == QStringView(before).left(start) &&
           QStringView(after).mid(cursorAfter) == QStringView(before).mid(start);
}
} // namespace

// `cursorAfter` is a position in the raw text, while the returned cursor is one in the filtered
// text.
Edit apply(const QString &before, const QString &after, int cursorAfter)
{
    Edit edit;
    edit.cursor = std::clamp(cursorAfter, 0, int(after.size()));
    int kept = 0;
    for (int i = 0; i < after.size(); ++i) {
        if (isHex(after.at(i))) {
            edit.text.append(after.at(i));
            ++kept;
        } else if (i < cursorAfter) {
            // A dropped character to the left of the cursor pulls it back by one: "12-34" with the
            // cursor at 5 becomes "1234" with the cursor at 4.
            --edit.cursor;
        }
    }
    if (edit.text.size() > maxLength) {
        if (before.size() >= maxLength && onlyInserted(before, after, cursorAfter)) {
            // A full field takes nothing more: the edit is refused, the cursor stays where typing began.
            const int grown = int(edit.text.size() - before.size());
            // With "ABCDEF12" in the field and a 9 typed after "AB", the cursor is at 3 and the
            // text grew by 1, so the old text returns with the cursor at 2.
            return Edit{before, std::clamp(edit.cursor - grown, 0, int(before.size()))};
        }
        // Other overlong edits keep their beginning: pasting "567890" after "1234" leaves
        // "12345678", and the cursor is held at the end, 8.
        edit.text.truncate(maxLength);
        edit.cursor = std::min(edit.cursor, maxLength);
    }
    // Only hex characters are left here, so changing the case cannot alter the length or shift the
    // cursor.
    edit.text = edit.text.toUpper();
    return edit;
}

} // namespace vote_code

VoteScreen::VoteScreen(QObject *parent)
    : Screen(parent)
{
    m_refocus.setSingleShot(true);
    m_refocus.setInterval(refocusMs);
    connect(&m_refocus, &QTimer::timeout, this, [this] { setFieldFocusable(true); });
}

void VoteScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    // The voter's own room is read from the session on demand, so each session change may alter
    // it.
    connect(state(), &AppState::changed, this, &VoteScreen::mineChanged);
}

// Entries that are not objects are skipped, and an answer without the list gives an empty one. A
// failed request is not caught here; its exception passes to whoever awaits the task.
QCoro::Task<QVariant> VoteScreen::fetch()
{
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("home"));
    QVariantList items;
    for (const QJsonValue &item : answer.value(QLatin1String("voting_now")).toArray()) {
        if (item.isObject())
            items.append(item.toObject().toVariantMap());
    }
    co_return items;
}

void VoteScreen::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    emit codeChanged();
}

void VoteScreen::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void VoteScreen::setFieldFocusable(bool focusable)
{
    if (focusable == m_fieldFocusable)
        return;
    m_fieldFocusable = focusable;
    emit fieldFocusableChanged();
}

// A room counts only for an account of type "voter"; for any other type the result is empty even
// if the session holds a room.
std::optional<QJsonObject> VoteScreen::voterRoom() const
{
    if (!state() || state()->type() != QLatin1String("voter"))
        return std::nullopt;
    return state()->room();
}

QVariant VoteScreen::mine() const
{
    const auto room = voterRoom();
    // Without a room the result is an invalid QVariant, which QML sees as undefined, rather than
    // an empty map.
    return room ? QVariant(room->toVariantMap()) : QVariant();
}

QVariantMap VoteScreen::editCode(const QString &before, const QString &after, int cursorAfter) const
{
    const vote_code::Edit edit = vote_code::apply(before, after, cursorAfter);
    return {{QStringLiteral("text"), edit.text}, {QStringLiteral("cursor"), edit.cursor}};
}

void VoteScreen::find()
{
    // setCode stores the text as given, so spaces and case are evened out here before the
    // comparison and the request.
    const QString code = m_code.trimmed().toUpper();
    if (code.isEmpty() || m_busy)
        return;
    emit leaveField();
    if (const auto room = voterRoom()) {
        // The voter's own code is answered from the session, which saves the request.
        if (fields::text(room->toVariantMap(), QStringLiteral("code")).toUpper() == code) {
            openMine();
            return;
        }
    }
    lookUp(code);
}

void VoteScreen::openMine()
{
    const auto room = voterRoom();
    if (!room)
        return;
    const QVariantMap map = room->toVariantMap();
    QString type = fields::text(map, QStringLiteral("type"));
    // Some accounts carry the room's kind beside the room rather than in it.
    if (type.isEmpty() && state()->account())
        type = state()->account()->value(QLatin1String("room_type")).toString();
    const QString award = fields::text(map, QStringLiteral("award"));
    // The award page needs both a public room and an award id; everything else opens the ballot.
    if (type == QLatin1String("public") && !award.isEmpty())
        emit openAward(award);
    else
        emit openBallot();
}

QCoro::Task<> VoteScreen::lookUp(QString code)
{
    // The screen may be destroyed during the request, so this pointer is checked before a member
    // is used after the wait.
    QPointer<VoteScreen> self(this);
    setBusy(true);
    const Params params{{QStringLiteral("code"), code}};
    try {
        const QJsonObject answer = co_await state()->api().get(QStringLiteral("find"), params);
        if (!self)
            co_return;
        const QVariantMap found = answer.toVariantMap();
        if (fields::text(found, QStringLiteral("kind")) == QLatin1String("award")) {
            emit openAward(fields::text(found, QStringLiteral("id")));
        } else {
            QString title = fields::text(found, QStringLiteral("name"));
            if (title.trimmed().isEmpty())
                title = state()->t(QStringLiteral("members_election"));
            // A timer still running from an earlier dialog would make the field focusable again
            // while the new dialog is open. Focus is also turned off before the signal, so it is
            // already off when the view reacts.
            m_refocus.stop();
            setFieldFocusable(false);
            emit membersOnly(title);
        }
    } catch (const ApiException &error) {
        if (!self)
            co_return;
        toast(error.message, false);
    }
    // Reached after an answer and after a reported failure alike, so the user can search again.
    setBusy(false);
}

void VoteScreen::dialogClosed()
{
    // Starting a timer that is already running restarts it, so the full delay counts from the
    // latest close.
    m_refocus.start();
}
