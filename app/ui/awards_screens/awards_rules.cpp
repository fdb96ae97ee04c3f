/*
 * Pure functions over the award and nominee maps, shared by the awards list and the award page.
 * They keep no state and ask nothing of the service: the answer follows from the arguments alone.
 * The phase text steers both the date line and the right to vote.
 */
#include "ui/awards_screens/awards_rules.h"

#include "core/fields.h"

namespace awards {

const QStringList &phases()
{
    // These keys are sent to the service as the filter and also serve as translation keys for the
    // chip labels, so changing one affects both.
    static const QStringList keys{QStringLiteral("all"), QStringLiteral("voting"), QStringLiteral("upcoming"),
                                  QStringLiteral("results"), QStringLiteral("top")};
    return keys;
}

RankLook rankLook(int rank)
{
    switch (rank) {
    case 1:
        return {QColor(0xFF, 0xD5, 0x4F), QColor(0xE0, 0x9B, 0x00), Qt::white};
    case 2:
        return {QColor(0xD7, 0xDC, 0xE3), QColor(0x8E, 0x99, 0xA8), Qt::white};
    case 3:
        return {QColor(0xE3, 0xA5, 0x6F), QColor(0xA8, 0x62, 0x2F), Qt::white};
    // Also taken by rank 0, which the awards list passes when it is not ranked.
    default:
        return {QColor(0xEE, 0xEB, 0xFF), QColor(0xEE, 0xEB, 0xFF), QColor(0x6C, 0x63, 0xFF)};
    }
}

std::optional<DateLine> dateLine(const QVariantMap &award)
{
    // `voting_end` is required even when the line will show `voting_start`: an award with only a
    // start date gets no line.
    if (!fields::has(award, QStringLiteral("voting_end")))
        return std::nullopt;
    const QString phase = fields::text(award, QStringLiteral("phase"));
    DateLine line;
    if (phase == QLatin1String("voting"))
        line = {QStringLiteral("voting_ends"), award.value(QStringLiteral("voting_end"))};
    else if (phase == QLatin1String("ended"))
        line = {QStringLiteral("phase_ended"), award.value(QStringLiteral("voting_end"))};
    else
        line = {QStringLiteral("voting_opens"), award.value(QStringLiteral("voting_start"))};
    return line;
}

bool canVote(const QVariantMap &award)
{
    // Both conditions are needed: an award in "voting" without `free_votes` gets no vote button.
    return fields::text(award, QStringLiteral("phase")) == QLatin1String("voting") &&
           fields::flag(award, QStringLiteral("free_votes"));
}

QVariantMap posterArgs(const QVariantMap &award, const QString &category, const QString &kind,
                       const QVariantMap &nominee)
{
    QString link = fields::text(nominee, QStringLiteral("link"));
    // The nominee's own link wins; the award's is used only when the nominee has none.
    if (link.isEmpty())
        link = fields::text(award, QStringLiteral("link"));
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("award"), fields::text(award, QStringLiteral("name"))},
            {QStringLiteral("category"), category},
            {QStringLiteral("name"), fields::text(nominee, QStringLiteral("name"))},
            {QStringLiteral("link"), link},
            {QStringLiteral("logo"), fields::text(award, QStringLiteral("logo"))},
            {QStringLiteral("photo"), fields::text(nominee, QStringLiteral("photo"))},
            {QStringLiteral("code"), fields::text(nominee, QStringLiteral("code"))}};
}

} // namespace awards
