import QtQuick
import QtQuick.Layouts
import Kelvora

// One award of the list: rank (on "top"), logo, name, organization and pills. An archived award's card
// leads nowhere: no chevron, no tap.
Card {
    id: card
    // What AwardsScreen.card gives for this award.
    required property var info
    signal opened(string awardId)

    readonly property bool tappable: !info.archived
    implicitHeight: row.implicitHeight + 28
    activeFocusOnTab: tappable
    border.color: activeFocus ? KelvoraTheme.brand : KelvoraTheme.cardBorder
    border.width: activeFocus ? 2 : KelvoraTheme.cardBorderWidth
    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: info.name
    Accessible.onPressAction: open()
    Keys.onReturnPressed: open()
    Keys.onEnterPressed: open()
    Keys.onSpacePressed: open()

    function open() {
        if (tappable)
            opened(info.id)
    }

    MouseArea {
        anchors.fill: parent
        enabled: card.tappable
        cursorShape: Qt.PointingHandCursor
        onClicked: card.open()
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12
        RankBadge {
            objectName: "rankBadge"
            visible: card.info.rank > 0
            info: card.info
        }
        Avatar {
            Layout.alignment: Qt.AlignTop
            size: 52
            picture: card.info.logo
            icon: "emoji_events"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            DataText {
                Layout.fillWidth: true
                text: card.info.name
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
                PhasePill {
                    objectName: "phasePill"
                    visible: card.info.rank === 0
                    phase: card.info.phase
                }
                Pill {
                    objectName: "votedPill"
                    visible: card.info.rank > 0
                    label: card.info.votedText
                    tint: KelvoraTheme.success
                    icon: "how_to_vote"
                }
                Pill {
                    label: card.info.votersText
                    tint: KelvoraTheme.muted
                    icon: "people"
                }
                Pill {
                    label: card.info.codeText
                    tint: KelvoraTheme.muted
                }
            }
        }
        Icon {
            objectName: "chevron"
            visible: card.tappable
            name: "chevron_right"
            color: KelvoraTheme.muted
        }
    }
}
