#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// What a QR code read by the check-in's camera holds. A ticket's code is either the bare code or the
// service's address of the ticket, SERVICE/ticket/CODE; a voting address of the service (a poster's code)
// or a link of the program is something else to open; anything else is not recognised.
namespace scan_rules {

enum class Kind { Ticket, Link, Unknown };

struct Read
{
    Kind kind = Kind::Unknown;
    // Ticket: the code in upper case, as the code field sends it. Link: the text as read.
    QString value;
    bool operator==(const Read &) const = default;
};

// A ticket code as a QR code carries it: letters, digits, "-" and "_", 1 to this many.
constexpr int maxCodeLength = 32;

bool isTicketCode(const QString &text);

// `services`: the service's addresses (each ending in "/") under which its ticket and voting addresses
// are accepted.
Read readOf(const QString &text, const QList<QUrl> &services);

} // namespace scan_rules
