import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One award or decision that is open for voting now; a tap opens it.
Card {
    id: card
    objectName: "liveCard"
    required property var item
    readonly property var info: Kit.liveCard(item)

    implicitHeight: row.implicitHeight + 28
    Accessible.role: Accessible.Button
    Accessible.name: info.title
    Accessible.onPressAction: open()

    // Reachable with Tab and opened with Enter or Space, like a button.
    activeFocusOnTab: true
    Keys.onReturnPressed: open()
    Keys.onEnterPressed: open()
    Keys.onSpacePressed: open()
    border.width: activeFocus ? 2 : KelvoraTheme.cardBorderWidth
    border.color: activeFocus ? KelvoraTheme.brand : KelvoraTheme.cardBorder

    function open() {
        if (info.decision)
            Navigation.open(card, "decision", { decisionId: info.id })
        else
            Navigation.open(card, "award", { awardId: info.id })
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.open()
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12
        Avatar {
            Layout.alignment: Qt.AlignTop
            size: 52
            picture: card.info.logo
            icon: card.info.decision ? "balance" : "emoji_events"
            from: card.info.decision ? KelvoraTheme.success : KelvoraTheme.brand
            to: card.info.decision ? KelvoraTheme.successLight : KelvoraTheme.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            DataText {
                Layout.fillWidth: true
                text: card.info.title
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            DataText {
                Layout.fillWidth: true
                visible: text.length > 0
                text: card.info.organization
                font.pixelSize: KelvoraTheme.textSmall
                color: KelvoraTheme.muted
                elide: Text.ElideRight
            }
            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 4
                spacing: 6
                Pill {
                    label: card.info.kind
                    tint: card.info.decision ? KelvoraTheme.success : KelvoraTheme.brand
                }
                Pill {
                    label: card.info.count
                    tint: KelvoraTheme.muted
                    icon: "people"
                }
                Pill {
                    label: card.info.timeLeft
                    tint: KelvoraTheme.muted
                    icon: "schedule"
                }
            }
        }
        Icon {
            name: "chevron_right"
            color: KelvoraTheme.muted
        }
    }
}
