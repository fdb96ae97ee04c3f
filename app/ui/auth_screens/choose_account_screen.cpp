/*
 * Turns the accounts offered into cards and signs in to the one picked. pick() checks the index,
 * reduces the choice to its key and hands it to choose(), which waits for the app state and ends
 * with either chosen() or failed(). The busy flag is up for the whole wait, so a second pick
 * meanwhile is ignored.
 */
#include "ui/auth_screens/choose_account_screen.h"

#include "core/app_state.h"
#include "ui/common/toasts.h"

void ChooseAccountScreen::setChoices(const QVariantList &choices)
{
    m_choices = choices;
    emit choicesChanged();
}

QVariantList ChooseAccountScreen::rows() const
{
    // One row per choice, in the same order, so a row's index is the one pick() takes. Any type
    // other than "voter" gets the admin icon.
    QVariantList rows;
    for (const QVariant &value : m_choices) {
        const QVariantMap choice = value.toMap();
        const bool voter = choice.value(QStringLiteral("type")).toString() == QLatin1String("voter");
        rows.append(QVariantMap{
            {QStringLiteral("label"), choice.value(QStringLiteral("label")).toString()},
            {QStringLiteral("detail"), choice.value(QStringLiteral("detail")).toString()},
            {QStringLiteral("icon"), voter ? QStringLiteral("how_to_vote") : QStringLiteral("admin_panel_settings")}});
    }
    return rows;
}

QString ChooseAccountScreen::keyOf(const QVariantMap &choice)
{
    const QVariant key = choice.value(QStringLiteral("key"));
    if (!key.isValid() || key.isNull())
        return {};
    if (key.typeId() == QMetaType::QString)
        return key.toString();
    return i18n::valueText(key);
}

void ChooseAccountScreen::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void ChooseAccountScreen::pick(int index)
{
    if (m_busy || !state() || index < 0 || index >= m_choices.size())
        return;
    choose(keyOf(m_choices.at(index).toMap()));
}

QCoro::Task<> ChooseAccountScreen::choose(QString key)
{
    // The screen can be destroyed during the wait, so the guard is checked after it, on both
    // paths, before any member is touched.
    QPointer<ChooseAccountScreen> self(this);
    setBusy(true);
    try {
        co_await state()->choose(key);
    } catch (const ApiException &failure) {
        if (!self)
            co_return;
        toast(failure.message, false);
        setBusy(false);
        emit failed(failure.message);
        co_return;
    }
    if (!self)
        co_return;
    setBusy(false);
    emit chosen();
}
