/*
 * Holds the form's input and turns it into one write when asked to create. `createNow` builds the
 * request from the current fields and hands it to the saver, which calls `send` and supplies the
 * busy state. `start` has to run first, as it makes the saver and fills in the first answers and
 * closing time.
 */
#include "ui/organizer_screens/decisions/new_decision_screen.h"

#include "core/app_state.h"
#include "ui/common/date_pick.h"
#include "ui/common/formats.h"
#include "ui/organizer_screens/shared/organizer_kit.h"

#include <QPointer>

void NewDecisionScreen::start()
{
    m_saver = new Saver(this);
    connect(m_saver, &Saver::busyChanged, this, &NewDecisionScreen::busyChanged);
    // `closesText` depends on the program's language, so a change of the application state has it
    // read again.
    connect(state(), &AppState::changed, this, &NewDecisionScreen::closesAtChanged);
    m_answers = org_decisions_rules::defaultAnswers(state()->lang());
    const QDateTime inThreeDays = QDateTime::currentDateTime().addSecs(72 * 3600);
    // Rebuilt from hour and minute to drop the seconds: 14:37:52 becomes 14:37:00.
    m_closesAt = QDateTime(inThreeDays.date(), QTime(inThreeDays.time().hour(), inThreeDays.time().minute()));
}

bool NewDecisionScreen::publicRoom() const
{
    return organizer_kit::publicRoom(*state());
}

QString NewDecisionScreen::closesText() const
{
    return formats::dateTime(state()->lang(), date_pick::webTime(m_closesAt));
}

void NewDecisionScreen::setClosesAt(const QVariant &moment)
{
    const QDateTime picked = moment.toDateTime();
    if (!picked.isValid())
        return;
    const QDateTime local = picked.toLocalTime();
    m_closesAt = QDateTime(local.date(), QTime(local.time().hour(), local.time().minute()));
    emit closesAtChanged();
}

org_decisions_rules::NewDecision NewDecisionScreen::decision() const
{
    return {m_question, m_details, m_answers, m_closesAt, m_audience, m_results};
}

void NewDecisionScreen::create()
{
    createNow();
}

QCoro::Task<bool> NewDecisionScreen::createNow()
{
    if (busy())
        co_return false;
    // Built before the wait, so typing during the save does not alter what is sent.
    const org_decisions_rules::Write write =
        org_decisions_rules::create(publicRoom(), organizer_kit::dir(*state()), m_csrf, decision());
    QPointer<NewDecisionScreen> self(this);
    const Saver::Write run = [this, write] { return send(write); };
    const bool saved = co_await m_saver->save(run);
    // The screen may be gone after the wait; the result is still returned.
    if (saved && self)
        emit created();
    co_return saved;
}

QCoro::Task<QString> NewDecisionScreen::send(org_decisions_rules::Write write)
{
    co_return co_await state()->api().page(write.path, write.fields);
}
