import QtQuick
import Kelvora

// The account's own tab: the organizer's dashboard, a public voter's award page, a member's ballot, the
// super administrator's website notice or the log-in prompt. Made anew whenever the account changes.
Loader {
    id: own
    required property Shell shell
    readonly property string key: shell.ownKey
    // Shown as the tab's first screen: the stack reads its title through this.
    property string title: item ? item.title : ""

    // The screen is made anew from what the shell says now: the `sourceComponent` binding may not have
    // followed the account yet when the key changes, and the old account's screen, made again for a
    // moment, would ask the service for what the account that left may no longer see.
    onKeyChanged: {
        active = false
        sourceComponent = Qt.binding(() => own.screenFor(shell.ownScreen))
        active = true
    }

    sourceComponent: screenFor(shell.ownScreen)
    function screenFor(screen) {
        switch (screen) {
        case Shell.Organizer: return organizer
        case Shell.AwardPage: return award
        case Shell.Ballot: return ballot
        case Shell.SuperAdmin: return superAdmin
        default: return guest
        }
    }

    Component { id: organizer; OrganizerHomePage {} }
    Component { id: award; AwardScreenPage { awardId: own.shell.awardId } }
    Component { id: ballot; VoterHomePage {} }
    Component { id: superAdmin; SuperAdminPage {} }
    Component { id: guest; GuestPage {} }
}
