/*
 * The page moves from text to preview to add. Setting the text drops any preview, a check stores
 * the service's answer together with the text it was made for, and an add sends that stored text.
 * Both requests run through one Saver, whose busy state blocks a second one. The version number
 * ties a running check to the text it started from.
 */
#include "ui/organizer_screens/members/paste_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "core/platform.h"
#include "ui/organizer_screens/members/members_rules.h"
#include "ui/organizer_screens/members/paste_rules.h"

void PasteScreen::start()
{
    m_saver = new Saver(this);
    // canCheck and canAdd depend on busy but notify through changed, so both signals are needed;
    // with busyChanged alone the buttons would keep their old state.
    connect(m_saver, &Saver::busyChanged, this, [this] {
        emit busyChanged();
        emit changed();
    });
}

void PasteScreen::setCsrf(const QString &csrf)
{
    if (csrf == m_csrf)
        return;
    m_csrf = csrf;
    emit csrfChanged();
}

void PasteScreen::setReloads(Loader *loader)
{
    if (loader == m_reloads)
        return;
    // The loader belongs to another page; the QPointer turns null when it is destroyed.
    m_reloads = loader;
    if (m_saver)
        m_saver->setReloads(loader);
    emit reloadsChanged();
}

void PasteScreen::setText(const QString &text)
{
    // Writing the same text back, as a QML binding may do, must not throw away a valid preview.
    if (text == m_text)
        return;
    m_text = text;
    // A check started at version 3 finds 4 here after one edit, and its answer is dropped.
    ++m_version;
    m_preview.reset();
    m_previewed.clear();
    emit textChanged();
    emit changed();
}

bool PasteScreen::canCheck() const
{
    // A text that has its preview cannot be checked again until it changes.
    return !busy() && !hasPreview() && paste_rules::checkable(m_text);
}

int PasteScreen::ready() const
{
    return m_preview ? int(paste_rules::readyCount(*m_preview)) : 0;
}

QVariantList PasteScreen::problems() const
{
    return m_preview ? paste_rules::problemCounts(*m_preview) : QVariantList();
}

QString PasteScreen::limit() const
{
    return m_preview ? fields::text(*m_preview, "limit") : QString();
}

QVariantList PasteScreen::previewRows() const
{
    return m_preview ? paste_rules::rows(*m_preview) : QVariantList();
}

void PasteScreen::fillFromClipboard()
{
    const Clipboard *clipboard = state()->platform().clipboard;
    const QString text = clipboard ? clipboard->text() : QString();
    // An empty clipboard, or a platform without one, leaves the typed text and its preview alone.
    if (!text.isEmpty())
        setText(paste_rules::wireText(text));
}

void PasteScreen::check()
{
    checkNow();
}

void PasteScreen::add()
{
    addNow();
}

QCoro::Task<bool> PasteScreen::checkNow()
{
    if (!canCheck())
        co_return false;
    // Text and version are captured together at the start, so the answer is later compared with
    // the text that was really sent.
    const Saver::Write run = [this, text = m_text, version = m_version] { return checkText(text, version); };
    Saver::Report report;
    report.quiet = true;
    co_return co_await m_saver->save(run, report);
}

QCoro::Task<QString> PasteScreen::checkText(QString text, int version)
{
    QPointer<PasteScreen> self(this);
    const Params fields = paste_rules::check(m_csrf, text);
    const QJsonObject answer = co_await state()->api().form(members_rules::path, fields);
    // The text changed while the service read it: this preview is not the field's.
    if (self && version == m_version) {
        m_preview = answer;
        m_previewed = text;
        emit changed();
    }
    co_return QString();
}

QCoro::Task<bool> PasteScreen::addNow()
{
    if (!canAdd())
        co_return false;
    QPointer<PasteScreen> self(this);
    // This takes the checked text, not the field's, and copies it, so typing while the add runs
    // does not alter what is sent.
    const Saver::Write run = [this, text = m_previewed] { return addText(text); };
    const bool saved = co_await m_saver->save(run);
    if (self && saved)
        emit added();
    co_return saved;
}

QCoro::Task<QString> PasteScreen::addText(QString text)
{
    // Members are read before the await only, because the page may be left while the service
    // works.
    const Params fields = paste_rules::add(m_csrf, text);
    const QJsonObject answer = co_await state()->api().form(members_rules::path, fields);
    co_return fields::text(answer, "message");
}
