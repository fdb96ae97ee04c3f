#pragma once

#include <QJsonObject>
#include <QString>

// What the service's "meeting" answer says about the quorum and the motions, with its defaults. The
// chair's screens read it, and so does the presenter window that shows the same meeting to the hall.
namespace meeting_answer {

struct Quorum
{
    qint64 present = 0;
    qint64 proxies = 0;
    qint64 represented = 0; // present + proxies unless the service says
    qint64 required = 1;
    bool met = false; // the service's verdict, never worked out here
};
Quorum quorum(const QJsonObject &answer);
// How full the quorum bar is: represented / required within 0..1; a requirement of 0 or less is full.
double quorumShare(const Quorum &quorum);

// A motion's pill: "open", "passed", "failed" (closed, any result but "passed") or "draft".
QString motionState(const QJsonObject &motion);
// A result's share of yes + no + abstain in percent (0 when nobody voted).
double percentOf(qint64 part, qint64 yes, qint64 no, qint64 abstain);

} // namespace meeting_answer
