pragma Singleton
import QtQuick
import Kelvora

// The screens one part of the program opens in another, by page address. A page pushed by address lives
// on its own, so it outlasts the card or prompt that opened it (a home reload, a login that replaces the
// guest prompt), and a screen built later takes its place without a change where it is opened.
QtObject {
    readonly property url login: "qrc:/Kelvora/ui/auth_screens/LoginPage.qml"
    readonly property url chooseAccount: "qrc:/Kelvora/ui/auth_screens/ChooseAccountPage.qml"
    readonly property url createRoom: "qrc:/Kelvora/ui/create_room_screen/CreateRoomScreenPage.qml"
    readonly property url award: "qrc:/Kelvora/ui/awards_screens/AwardScreenPage.qml"
    readonly property url decision: "qrc:/Kelvora/ui/decision_screen/DecisionScreenPage.qml"
    readonly property url ballot: "qrc:/Kelvora/ui/voter_screens/VoterHomePage.qml"

    // Pushes the page at `url` on the navigation stack `from` is on; the new page, or null.
    function open(from, url, properties) {
        return Navigation.push(from, url, properties || {})
    }
}
