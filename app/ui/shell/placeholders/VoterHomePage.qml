import QtQuick
import Kelvora

// Stands in for this screen until it is built: its title and an empty panel.
ScreenPage {
    objectName: "VoterHomePage"
    title: AppState.t("my_election")

    Message {
        anchors.fill: parent
        icon: "ballot"
        text: AppState.t("my_election")
    }
}
