import QtQuick
import Kelvora

// The own tab of a guest (or of an account type the program does not know): an invitation to log in.
ScreenPage {
    id: page
    objectName: "guestPage"
    title: AppState.t("my_election")

    Message {
        anchors.fill: parent
        icon: "how_to_vote"
        text: AppState.t("login_to_continue")
        actionLabel: AppState.t("login")
        onAction: Navigation.open(page, "login")
    }
}
