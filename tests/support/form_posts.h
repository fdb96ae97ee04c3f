#pragma once

// What the page tests of the organizer's tools share: a form post's fields as one line, the service's
// answer to a post, and typing into the focused field.

#include "scripted_server.h"

#include <QStringList>
#include <QTest>
#include <QWindow>

// The fields of a form post as sent, "name=value" joined by "&", in their order.
inline QString fieldsOf(const ScriptedServer::Request &request)
{
    QStringList out;
    for (const auto &[name, value] : ScriptedServer::Request::decodePairs(request.body))
        out << name + QLatin1Char('=') + value;
    return out.join(QLatin1Char('&'));
}

// The service's "flash" answer after a page post: its message, and whether the post was taken.
inline ScriptedServer::Reply flash(bool ok, const QByteArray &text)
{
    return ScriptedServer::Reply::json("{\"success\":true,\"ok\":" + QByteArray(ok ? "true" : "false") +
                                       ",\"text\":\"" + text + "\"}");
}

// Types the text key by key into the window's focused control; a line break is Return.
inline void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(window, Qt::Key_Return);
        else
            QTest::keyClick(window, c.toLatin1());
    }
}
