#include "ui/common/routes.h"

// The pages that screen groups open in each other, by route name. A page pushed by address lives on its
// own, so it outlasts the card or prompt that opened it (a home reload, a login that replaces the guest
// prompt), and a screen built later takes its place here without a change where it is opened.
namespace {
const bool defined = [] {
    const QString base = QStringLiteral("qrc:/Kelvora/ui/");
    const std::pair<const char *, const char *> pages[] = {
        {"login", "auth_screens/LoginPage.qml"},
        {"chooseAccount", "auth_screens/ChooseAccountPage.qml"},
        {"award", "awards_screens/AwardScreenPage.qml"},
        {"poster", "poster_screen/PosterScreenPage.qml"},
        {"decision", "decision_screen/DecisionScreenPage.qml"},
        {"ballot", "voter_screens/VoterHomePage.qml"},
        {"results", "voter_screens/ResultsScreenPage.qml"},
        {"memberMeeting", "member_meeting_screen/MemberMeetingScreenPage.qml"},
        {"positions", "organizer_screens/positions/PositionsScreenPage.qml"},
        {"timeline", "organizer_screens/timeline/TimelineScreenPage.qml"},
        {"orgDecisions", "organizer_screens/decisions/OrgDecisionsScreenPage.qml"},
        {"members", "organizer_screens/members/MembersScreenPage.qml"},
        {"nominees", "organizer_screens/nominees/NomineesScreenPage.qml"},
        {"awardVoters", "organizer_screens/award_voters/AwardVotersScreenPage.qml"},
        {"checkIn", "organizer_screens/checkin/CheckInScreenPage.qml"},
        {"plans", "organizer_screens/plans/PlansScreenPage.qml"},
        {"meeting", "organizer_screens/meeting/MeetingScreenPage.qml"},
    };
    for (const auto &[name, path] : pages)
        routes::define(QString::fromLatin1(name), QUrl(base + QString::fromLatin1(path)));
    // The wizard logs in before its last page, which starts the tab stacks over: it lives above them.
    routes::defineAbove(QStringLiteral("createRoom"),
                        QUrl(base + QStringLiteral("create_room_screen/CreateRoomScreenPage.qml")));
    return true;
}();
} // namespace
