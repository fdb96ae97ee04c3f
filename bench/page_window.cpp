/*
 * Puts one page of the program in a real window inside this process, on a session whose stored
 * values stay in memory. The constructor starts the session, `login` can then sign it in, and
 * `open` builds a QML engine around it and pushes the page on a stack. `page` and `find` look into
 * the live item tree, so the page is null until `open` has succeeded. Asynchronous steps are
 * waited for here, so callers see plain blocking calls.
 */
#include "page_window.h"

#include "ui/shell/app_ui.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QJsonArray>
#include <QQmlComponent>

namespace bench {

QCoro::Task<std::optional<QString>> MemoryStore::read(QString key)
{
    // An absent key gives nullopt and a stored empty string gives a value, so a reader can tell
    // the two apart.
    if (!m_values.contains(key))
        co_return std::nullopt;
    co_return m_values.value(key);
}

QCoro::Task<bool> MemoryStore::write(QString key, QString value)
{
    m_values.insert(key, value);
    co_return true;
}

PageWindow::PageWindow(const QUrl &service)
{
    // A function-local static runs its initialiser once per process, so a second PageWindow skips
    // this preparation.
    static const bool fonts = app_ui::prepareApplication();
    Q_UNUSED(fonts);
    Platform platform;
    // The session works with a pointer to `m_store`, which is declared before `m_state` and so is
    // destroyed after it.
    platform.store = &m_store;
    m_state = std::make_unique<AppState>(service, platform);
    QCoro::waitFor(m_state->start());
}

namespace {

// The reason the login failed, empty when it did not.
QCoro::Task<QString> logIn(AppState *state, QString identifier, QString password)
{
    try {
        // A returned list means the login stopped at a choice of accounts. Nothing here can
        // choose, so it counts as a failure.
        const std::optional<QJsonArray> choices = co_await state->login(identifier, password);
        if (choices)
            co_return QStringLiteral("%1 has several accounts to choose from").arg(identifier);
    } catch (const ApiException &e) {
        co_return e.message;
    }
    co_return QString();
}

} // namespace

bool PageWindow::login(const QString &identifier, const QString &password, QString *error)
{
    *error = QCoro::waitFor(logIn(m_state.get(), identifier, password));
    // The error text is also the result: success overwrites whatever the caller had in it with an
    // empty string.
    return error->isEmpty();
}

PageWindow::~PageWindow()
{
    // Items go before the engine that runs their bindings, and both go before `m_state`, whose raw
    // pointer the engine was given.
    m_window.reset();
    m_engine.reset();
}

bool PageWindow::open(const QString &pageUrl, QSize size, const QVariantMap &properties, QString *error)
{
    m_engine = std::make_unique<QQmlEngine>();
    app_ui::prepareEngine(*m_engine, m_state.get());
    QQmlComponent component(m_engine.get());
    component.setData("import QtQuick\n"
                      "import QtQuick.Controls.Basic\n"
                      "import Kelvora\n"
                      "Window {\n"
                      "    property url pageUrl\n"
                      "    property var pageProperties: ({})\n"
                      "    color: KelvoraTheme.background\n"
                      "    NavStack { id: stack; objectName: \"stack\"; anchors.fill: parent }\n"
                      "    ToastView {}\n"
                      "    Component.onCompleted: stack.push(pageUrl, pageProperties, StackView.Immediate)\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/bench/page.qml")));
    // Initial properties are set before `Component.onCompleted` runs, so the push there already
    // sees the page's address and arguments.
    QObject *root = component.isReady()
                        ? component.createWithInitialProperties({{QStringLiteral("width"), size.width()},
                                                                 {QStringLiteral("height"), size.height()},
                                                                 {QStringLiteral("pageUrl"), QUrl(pageUrl)},
                                                                 {QStringLiteral("pageProperties"), properties}})
                        : nullptr;
    m_window.reset(qobject_cast<QQuickWindow *>(root));
    if (!m_window || !page()) {
        *error = component.errorString().simplified();
        return false;
    }
    // As in the program, whose application engine hands its window's incubation controller to the engine:
    // a list then makes the rows ahead of the visible ones in the time left over between frames.
    m_engine->setIncubationController(m_window->incubationController());
    m_window->show();
    return true;
}

QQuickItem *PageWindow::page() const
{
    auto *stack = m_window ? m_window->findChild<QQuickItem *>(QStringLiteral("stack")) : nullptr;
    return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

QQuickItem *PageWindow::find(const QString &name, QQuickItem *in) const
{
    // Depth first, parent before children. A hidden item ends the search of its whole branch, so a
    // match inside a hidden panel is not reported.
    QQuickItem *root = in ? in : page();
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = find(name, child))
            return found;
    }
    return nullptr;
}

} // namespace bench
