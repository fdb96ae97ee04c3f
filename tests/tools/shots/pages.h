#pragma once

#include <QList>
#include <QString>

#include <functional>

class AppState;
class QQuickWindow;

// What a page's setup can reach: the session, the root window, and a way to wait for the interface.
struct ShotContext
{
    AppState *state = nullptr;
    QQuickWindow *window = nullptr;
    // Runs the event loop until `done` is true or `ms` pass; whether it became true.
    std::function<bool(const std::function<bool()> &done, int ms)> waitFor;
    // The last SMS code the stand-in service sent to a phone.
    std::function<QString(const QString &phone)> smsCode;
    // The window to draw, when not the program's own (the hall's window).
    QQuickWindow *capture = nullptr;
};

// One page the tool can render: its file name, the demo account it is seen with ("" for a guest) and how
// to reach it from the started interface.
struct ShotPage
{
    QString name;
    QString description;
    QString account;
    std::function<bool(ShotContext &)> show;
};

// Every page, in the order they are rendered. Add a screen's pages here.
QList<ShotPage> shotPages();
