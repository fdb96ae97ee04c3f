/*
 * Turns edits of a search field into searches: setText restarts a single-shot timer, and its
 * timeout or a submit compares the trimmed text with the last query. queryChanged goes out before
 * searched, so a listener that loads already reads the new query.
 */
#include "ui/common/search_query.h"

SearchQuery::SearchQuery(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SearchQuery::settle);
}

void SearchQuery::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    // With a pause of 300, edits at 0 and 200 ms search once, at 500 ms.
    if (m_pause > 0)
        m_timer.start(m_pause);
}

void SearchQuery::setPause(int ms)
{
    ms = std::max(ms, 0);
    if (ms == m_pause)
        return;
    m_pause = ms;
    // A search still waiting is dropped, not run early.
    if (ms == 0)
        m_timer.stop();
    emit pauseChanged();
}

void SearchQuery::submit()
{
    m_timer.stop();
    const QString query = m_text.trimmed();
    if (query != m_query) {
        m_query = query;
        emit queryChanged();
    }
    emit searched();
}

// Typing stopped: a text that trims to the query already asked for loads nothing again.
void SearchQuery::settle()
{
    const QString query = m_text.trimmed();
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    emit searched();
}
