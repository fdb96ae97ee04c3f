pragma Singleton
import QtQuick
import Kelvora

// Where the login and account screens lead, by page address, so that a screen built later (the
// create-room wizard) takes its place without a change here.
QtObject {
    readonly property url login: "qrc:/Kelvora/ui/auth_screens/LoginPage.qml"
    readonly property url chooseAccount: "qrc:/Kelvora/ui/auth_screens/ChooseAccountPage.qml"
    readonly property url createRoom: "qrc:/Kelvora/ui/create_room_screen/CreateRoomScreenPage.qml"

    // Pushes the page at `url` on the navigation stack `from` is on; the new page, or null.
    function open(from, url, properties) {
        return Navigation.push(from, url, properties || {})
    }
}
