#pragma once

#include <QString>
#include <QVariantMap>

// What goes on a poster and around it, worked out from what the opener hands over.
namespace poster {

// Up to two letters from the first two words of the name: "Amina Juma Said" -> "AJ".
QString initials(const QString &name);

// The font size of the nominee's name: 84 up to 22 UTF-16 code units, 64 beyond.
int nameSize(const QString &name);

// The link as printed under the QR code: without its scheme; a voted poster also drops the query and a
// trailing "/search" or "/".
QString shortLink(const QString &link, bool campaign);

// "kelvora-nipigie-kura-<slug>.png" (campaign) or "kelvora-nimepiga-kura-<slug>.png" (voted).
QString fileName(const QString &name, bool campaign);

// The text of the white badge; "" for a campaign poster without a nominee code (no badge then).
QString badge(const QString &lang, bool campaign, const QString &code);

// The message shared with the picture or on WhatsApp: the share text, a space and the link.
QString shareMessage(const QString &lang, bool campaign, const QString &name, const QString &award,
                     const QString &link);

// Whether an image address may be downloaded: http and https only.
bool isImageAddress(const QString &address);

} // namespace poster
