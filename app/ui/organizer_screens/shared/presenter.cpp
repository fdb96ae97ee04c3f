/*
 * Fills the hall's window with one board, taken from the chair's meeting screen or from loads of
 * its own. The kind picks the way: "meeting" goes through follow(), which reads the source's
 * answer, while the others go through the loader, fetch() and take(). Both ways end in setBoard(),
 * which signals only a real change. start() has to come before ready() and before any use of the
 * poll interval, as it creates the loader.
 */
#include "ui/organizer_screens/shared/presenter.h"

#include "core/app_state.h"
#include "core/i18n.h"
#include "ui/organizer_screens/shared/presenter_rules.h"

#include <QGuiApplication>
#include <QJSValueIterator>
#include <QQuickWindow>
#include <QScreen>

void Presenter::start()
{
    // Copied once, so the hall's language and the chair's can differ from then on.
    m_lang = state()->lang();
    m_loader = makeLoader([this] { return fetch(); });
    m_loader->setPollInterval(defaultPollMs);
    connect(m_loader, &Loader::changed, this, &Presenter::take);
}

void Presenter::ready()
{
    // A meeting starts no polling, as its source signals each change. With no kind set, nothing is
    // loaded at all.
    if (m_kind == QLatin1String("meeting"))
        follow();
    else if (!m_kind.isEmpty()) {
        m_loader->begin();
        // A failed load is tried again at the next tick, so the hall's screen recovers by itself.
        m_loader->startPolling();
    }
}

void Presenter::setKind(const QString &kind)
{
    if (kind == m_kind)
        return;
    // Only stored: ready(), follow(), fetch() and take() read the kind when they run.
    m_kind = kind;
    emit kindChanged();
}

void Presenter::setItemId(const QString &id)
{
    if (id == m_itemId)
        return;
    m_itemId = id;
    emit kindChanged();
}

void Presenter::setSource(QObject *source)
{
    if (source == m_source)
        return;
    // Without this the former source would go on calling follow() at each of its changes.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    // Any object with an `answer` and a `changed` signal: the chair's meeting screen.
    if (m_source && m_source->metaObject()->indexOfSignal("changed()") >= 0)
        connect(m_source, SIGNAL(changed()), this, SLOT(follow()));
    emit kindChanged();
    // A source handed over after the screen is ready is shown at once, without waiting for its
    // next change; an earlier one is picked up by ready().
    if (isReady())
        follow();
}

void Presenter::follow()
{
    // The source may be set under another kind, and the QPointer turns null when the source is
    // destroyed; the last board then stays.
    if (m_kind != QLatin1String("meeting") || !m_source)
        return;
    const QJsonObject answer = m_source->property("answer").toJsonObject();
    setBoard(presenter_rules::meetingBoard(answer));
}

void Presenter::setLang(const QString &lang)
{
    if (lang == m_lang)
        return;
    m_lang = lang;
    emit langChanged();
}

void Presenter::setBlank(bool blank)
{
    if (blank == m_blank)
        return;
    m_blank = blank;
    emit blankChanged();
}

int Presenter::pollInterval() const
{
    // Needs the loader, so neither this nor the setter may be called before start().
    return m_loader->pollInterval();
}

void Presenter::setPollInterval(int ms)
{
    if (ms == m_loader->pollInterval())
        return;
    m_loader->setPollInterval(ms);
    emit pollIntervalChanged();
}

QString Presenter::t(const QString &key, const QJSValue &params) const
{
    // The placeholders in the object's own order, the order they are replaced in.
    TextParams values;
    // Called without parameters, `params` is undefined and not an object, so the loop does not run
    // and the text gets no values.
    for (QJSValueIterator it(params); params.isObject() && it.hasNext();) {
        it.next();
        values.append({it.name(), it.value().toVariant()});
    }
    return i18n::tr(m_lang, key, values);
}

QCoro::Task<QVariant> Presenter::fetch()
{
    // Named first: GCC 12 mishandles a braced list inside `co_await`.
    QString action = QStringLiteral("results");
    // An election keeps the action "results" and sends no parameters; the two kinds below replace
    // the action and add their id, each under its own field name.
    Params params;
    if (m_kind == QLatin1String("award")) {
        action = QStringLiteral("award");
        params.append({QStringLiteral("id"), m_itemId});
    } else if (m_kind == QLatin1String("decision")) {
        action = QStringLiteral("decision");
        params.append({QStringLiteral("d"), m_itemId});
    }
    const QJsonObject answer = co_await state()->api().get(action, params);
    co_return QVariant(answer);
}

void Presenter::take()
{
    // A load that brought no result leaves the last board in the hall's view.
    if (!m_loader->hasResult())
        return;
    const QJsonObject answer = m_loader->result().toJsonObject();
    if (m_kind == QLatin1String("award"))
        setBoard(presenter_rules::awardBoard(answer, leaders));
    else if (m_kind == QLatin1String("decision"))
        setBoard(presenter_rules::decisionBoard(answer));
    else if (m_kind == QLatin1String("election"))
        setBoard(presenter_rules::electionBoard(answer, leaders));
}

void Presenter::setBoard(const QVariantMap &board)
{
    // Polling often brings the same answer again; comparing the content spares the window a
    // redraw.
    if (board == m_board)
        return;
    m_board = board;
    emit boardChanged();
}

bool Presenter::show(QQuickWindow *window, QQuickWindow *chair)
{
    if (!window)
        return false;
    const QList<QScreen *> screens = QGuiApplication::screens();
    // No chair window counts as screen 0, and an unknown screen gives -1, which place() also takes
    // as 0.
    const int chairScreen = chair ? int(screens.indexOf(chair->screen())) : 0;
    const presenter_rules::Placement where = presenter_rules::place(int(screens.size()), chairScreen);
    // The second argument is the fallback when the index lies outside the list, and it may be
    // null, hence the check below.
    QScreen *target = screens.value(where.screen, chair ? chair->screen() : QGuiApplication::primaryScreen());
    if (target) {
        window->setScreen(target);
        const QRect area = target->availableGeometry();
        if (where.fullScreen) {
            window->setGeometry(target->geometry());
        } else {
            // A window of the hall's shape inside the chair's screen, which the chair moves where needed.
            const QSize size = QSize(1280, 720).boundedTo(area.size() * 0.8);
            // Each side is at most four fifths of the free area: 1366 by 728 gives 1093 by 582,
            // then centred. Full screen takes the whole geometry instead, taskbar space included.
            window->setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
        }
    }
    // A window of its own: not kept above the chair's, and its keyboard its own.
    window->setTransientParent(nullptr);
    // Set both ways, so a window that was full screen gets its frame back when it is shown again
    // beside the chair's.
    window->setFlag(Qt::FramelessWindowHint, where.fullScreen);
    if (where.fullScreen)
        window->showFullScreen();
    else
        window->showNormal();
    window->raise();
    window->requestActivate();
    return where.fullScreen;
}
