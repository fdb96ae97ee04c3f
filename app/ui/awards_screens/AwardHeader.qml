import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The top of the award page: logo, name, organization, pills, the date line, whether live results are
// off, and the share button.
ColumnLayout {
    id: head
    // What AwardScreen.header gives for the award.
    required property var header
    signal shareAsked()

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        spacing: 14
        Avatar {
            Layout.alignment: Qt.AlignTop
            size: 64
            picture: head.header.logo
            icon: "emoji_events"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            DataText {
                objectName: "awardName"
                Layout.fillWidth: true
                text: head.header.name
                font.pixelSize: KelvoraTheme.textHeadline
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            DataText {
                Layout.fillWidth: true
                visible: text.length > 0
                text: head.header.organization
                font.pixelSize: KelvoraTheme.textBody
                color: KelvoraTheme.muted
                wrapMode: Text.Wrap
            }
            // A plain row: in this column a Flow was left too little height and its pills covered the
            // date line.
            Row {
                Layout.topMargin: 4
                spacing: 6
                PhasePill { phase: head.header.phase }
                Pill {
                    objectName: "codePill"
                    label: head.header.codeText
                    tint: KelvoraTheme.muted
                }
            }
        }
    }

    DataText {
        objectName: "dateLine"
        Layout.fillWidth: true
        Layout.topMargin: 6
        visible: text.length > 0
        text: head.header.dateLine
        font.pixelSize: KelvoraTheme.textBody
        color: KelvoraTheme.ink
        wrapMode: Text.Wrap
    }
    DataText {
        objectName: "liveResultsOff"
        Layout.fillWidth: true
        visible: head.header.liveResultsOff
        text: AppState.t("live_results_off")
        font.pixelSize: KelvoraTheme.textSmall
        color: KelvoraTheme.muted
        wrapMode: Text.Wrap
    }
    TextIconButton {
        objectName: "shareAward"
        Layout.leftMargin: -10
        text: AppState.t("share")
        iconName: "share"
        onClicked: head.shareAsked()
    }
}
