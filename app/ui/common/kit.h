#pragma once

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class AppState;
class Toasts;
class QQmlEngine;
class QJSEngine;
class QQuickItem;

// The common kit as QML sees it: formats, layout rules, the values of the shared display pieces and the
// page openers. Everything is worked out here so that the QML pieces only lay out and bind.
class Kit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    Kit(AppState *state, Toasts *toasts, QObject *parent = nullptr);
    static Kit *create(QQmlEngine *engine, QJSEngine *);

    Q_INVOKABLE QString fmtNum(const QVariant &number) const;
    Q_INVOKABLE QString dateTime(const QVariant &value) const;
    Q_INVOKABLE QString timeLeft(const QVariant &value) const;

    // The phase pill of an award or room: its colour, label and icon ("" for none).
    Q_INVOKABLE QVariantMap phasePill(const QVariant &phase) const;

    // The text of a result line: "50% · 120 votes".
    Q_INVOKABLE QString resultText(double percent, const QVariant &votes) const;
    Q_INVOKABLE double barFill(double percent) const;

    Q_INVOKABLE int gridColumns(double available, double minTile) const;
    Q_INVOKABLE double tileWidth(double available, int columns) const;
    // The padding that centres a page's content: `base` is a number or {left, top, right, bottom}.
    Q_INVOKABLE QVariantMap pagePad(double available, const QVariant &base, double maxWidth) const;
    // True inside the shell's wide layout; elsewhere, when the window is at least 980 wide.
    Q_INVOKABLE bool isWide(QQuickItem *item) const;
    // Scrolls the nearest scrolling view around `item` so that the item is seen whole (a message that
    // appears under a form, say).
    Q_INVOKABLE void reveal(QQuickItem *item) const;

    // What a live card shows for one item of a "voting now" list.
    Q_INVOKABLE QVariantMap liveCard(const QVariantMap &item) const;
    // What a room header shows: name, the code and phase line, and the dates line ("" for none).
    Q_INVOKABLE QVariantMap roomHeader(const QVariantMap &room) const;

    Q_INVOKABLE QString whatsAppLink(const QString &text) const;
    Q_INVOKABLE void open(const QString &url) const;
    Q_INVOKABLE void openSite(const QString &path) const;
    Q_INVOKABLE void shareOnWhatsApp(const QString &text) const;
    // Opens a site page signed in; `context` is the calling screen, `onClose` an optional function.
    Q_INVOKABLE void openLoggedIn(QObject *context, const QString &path, const QJSValue &onClose = {}) const;
    Q_INVOKABLE void toast(const QString &text, bool ok = true) const;
    // The clipboard's text, and putting a text there.
    Q_INVOKABLE QString clipboardText() const;
    Q_INVOKABLE void copy(const QString &text) const;

    // A date-time as the organizer screens' forms send it ("2026-03-05T14:07"; "" for no date).
    Q_INVOKABLE QString webTime(const QVariant &moment) const;
    // The page of a route name (see routes.h); empty when there is none.
    Q_INVOKABLE QUrl route(const QString &name) const;
    // Whether the route's page opens above the shell (see routes.h).
    Q_INVOKABLE bool routeAbove(const QString &name) const;

private:
    QString t(const QString &key, const QVariant &n = {}) const;

    AppState *m_state;
    Toasts *m_toasts;
};
