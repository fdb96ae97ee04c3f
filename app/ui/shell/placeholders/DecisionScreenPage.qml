import QtQuick
import Kelvora

// Stands in for this screen until it is built: its title and an empty panel.
ScreenPage {
    objectName: "DecisionScreenPage"
    property string decisionId
    title: AppState.t("decision")

    Message {
        anchors.fill: parent
        icon: "balance"
        text: AppState.t("decision")
    }
}
