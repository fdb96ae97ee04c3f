/*
 * Reads the quorum and the motions' states out of a meeting answer and works out shares for
 * display, each function from its arguments alone.
 */
#include "ui/organizer_screens/shared/meeting_answer.h"

#include "core/fields.h"

#include <algorithm>

using namespace fields;

namespace meeting_answer {

Quorum quorum(const QJsonObject &answer)
{
    const QJsonObject q = object(answer, "quorum");
    Quorum out;
    out.present = whole(q, "present");
    out.proxies = whole(q, "proxies");
    // 12 present and 3 proxies give 15 when the answer has no "represented"; a value that is there
    // wins, even if it differs from the sum.
    out.represented = has(q, "represented") ? whole(q, "represented") : out.present + out.proxies;
    out.required = has(q, "required") ? whole(q, "required") : 1;
    out.met = flag(q, "met");
    return out;
}

double quorumShare(const Quorum &quorum)
{
    if (quorum.required <= 0)
        return 1.0;
    // 30 of 40 gives 0.75, and 50 of 40 stays at 1. The check above keeps the divisor positive.
    return std::clamp(double(quorum.represented) / double(quorum.required), 0.0, 1.0);
}

QString motionState(const QJsonObject &motion)
{
    const QString status = text(motion, "status");
    if (status == QLatin1String("open"))
        return status;
    if (status == QLatin1String("closed"))
        return text(motion, "result") == QLatin1String("passed") ? QStringLiteral("passed") : QStringLiteral("failed");
    return QStringLiteral("draft");
}

double percentOf(qint64 part, qint64 yes, qint64 no, qint64 abstain)
{
    const qint64 total = yes + no + abstain;
    return total > 0 ? 100.0 * double(part) / double(total) : 0.0;
}

} // namespace meeting_answer
