import QtQuick
import Kelvora

// Stands in for this screen until it is built: its title and an empty panel.
ScreenPage {
    objectName: "OrganizerHomePage"
    title: AppState.t("dashboard")

    Message {
        anchors.fill: parent
        icon: "dashboard"
        text: AppState.t("dashboard")
    }
}
