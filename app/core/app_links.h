#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Links that open the program: its own `kelvora://` links and the service's voting addresses (the ones
// the posters' QR codes carry). Anything that is not exactly one of these forms opens nothing.
namespace app_links {

enum class Kind {
    Award, // kelvora://award/CODE, kelvora://vote/CODE, SERVICE/vote/CODE
    Vote,  // kelvora://vote/CODE?n=NOMINEE, SERVICE/vote/CODE?n=NOMINEE
    Room,  // kelvora://room/CODE: whatever the code belongs to, as the vote tab's code box finds it
};

struct Link
{
    Kind kind = Kind::Award;
    QString code;    // in upper case
    QString nominee; // the nominee's code as written in the link; empty unless `kind` is Vote
    bool operator==(const Link &) const = default;
};

// Far longer than any link of the program or the service: longer input is refused unread.
constexpr int maxLength = 512;
// A nominee's code: letters, digits, "-" and "_", 1 to this many.
constexpr int maxNomineeLength = 32;

// Whether a text is an award's or an election's code (the vote tab's rule).
using CodeRule = std::function<bool(const QString &)>;

// The link in `text`, or nothing. `services` are the service's addresses (each ending in "/") under which
// its voting addresses are accepted: scheme, host and port exactly as there, no user name, no port where
// the address has none. No percent-encoding, backslash, fragment, white space or control character is
// accepted anywhere, so an encoded "/" or ".." cannot slip through.
std::optional<Link> parse(const QString &text, const QList<QUrl> &services, const CodeRule &isCode);

} // namespace app_links
