import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One nominee of a category: photo, name and votes; the campaign-poster button and, while the award
// takes votes in the program, the vote button. A tap on the card opens the campaign poster too.
Card {
    id: card
    required property var nominee
    required property string votesText
    required property bool canVote
    signal posterAsked()
    signal voteAsked()

    implicitHeight: Math.max(row.implicitHeight + 24, 70)
    activeFocusOnTab: true
    border.color: activeFocus ? KelvoraTheme.brand : KelvoraTheme.cardBorder
    border.width: activeFocus ? 2 : KelvoraTheme.cardBorderWidth
    Accessible.role: Accessible.Button
    Accessible.name: nominee.name || ""
    Accessible.description: votesText
    Accessible.onPressAction: posterAsked()
    Keys.onReturnPressed: posterAsked()
    Keys.onEnterPressed: posterAsked()
    Keys.onSpacePressed: posterAsked()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.posterAsked()
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 10
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12
        Avatar {
            size: 46
            picture: card.nominee.photo || ""
            icon: "person"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            DataText {
                Layout.fillWidth: true
                text: card.nominee.name || ""
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.DemiBold
                color: KelvoraTheme.ink
                elide: Text.ElideRight
            }
            DataText {
                objectName: "votes"
                Layout.fillWidth: true
                visible: text.length > 0
                text: card.votesText
                font.pixelSize: KelvoraTheme.textSmall
                color: KelvoraTheme.muted
            }
        }
        IconButton {
            objectName: "posterButton"
            implicitWidth: 40
            implicitHeight: 40
            text: AppState.t("poster_campaign")
            iconName: "campaign"
            iconColor: KelvoraTheme.brand
            iconSize: 22
            showTip: true
            onClicked: card.posterAsked()
        }
        FilledButton {
            objectName: "voteButton"
            visible: card.canVote
            implicitHeight: 38
            leftPadding: 16
            rightPadding: 16
            text: AppState.t("vote")
            onClicked: card.voteAsked()
        }
    }
}
