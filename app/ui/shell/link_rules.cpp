/*
 * Judges a code by running it through the vote tab's own filter, and finds a nominee by walking an
 * award's categories and their nominees until the first match.
 */
#include "ui/shell/link_rules.h"

#include "core/fields.h"
#include "ui/vote_screen/vote_screen.h"

namespace link_rules {

bool isCode(const QString &text)
{
    // The filter drops characters or cuts the text when it does not fit, so a loss shows as a
    // difference: "3fa9" comes back as "3FA9" and passes, "3g" comes back as "3" and fails.
    return !text.isEmpty() && vote_code::apply(QString(), text, int(text.size())).text == text.toUpper();
}

QVariantMap nomineeIn(const QVariantMap &award, const QString &code)
{
    if (code.isEmpty())
        return {};
    const QVariantList categories = fields::objects(award, QStringLiteral("categories"));
    for (const QVariant &categoryValue : categories) {
        const QVariantMap category = categoryValue.toMap();
        for (const QVariant &nomineeValue : fields::objects(category, QStringLiteral("nominees"))) {
            const QVariantMap nominee = nomineeValue.toMap();
            if (fields::text(nominee, QStringLiteral("code")).compare(code, Qt::CaseInsensitive) == 0)
                return {{QStringLiteral("category"), category}, {QStringLiteral("nominee"), nominee}};
        }
    }
    return {};
}

} // namespace link_rules
