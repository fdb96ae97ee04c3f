import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The loaded award: header, date line, the share button and the categories with their nominees.
Item {
    id: body
    required property var award
    required property AwardScreen screen
    signal posterAsked(string category, var nominee)
    signal voteAsked(var category, var nominee)

    readonly property var header: screen.header(award)
    readonly property bool canVote: screen.canVote(award)
    readonly property var pad: Kit.pagePad(width, { left: 16, top: 16, right: 16, bottom: 60 }, 1200)

    implicitHeight: column.implicitHeight + pad.top + pad.bottom

    ColumnLayout {
        id: column
        x: body.pad.left
        y: body.pad.top
        width: body.width - body.pad.left - body.pad.right
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            Avatar {
                Layout.alignment: Qt.AlignTop
                size: 64
                picture: body.header.logo
                icon: "emoji_events"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "awardName"
                    Layout.fillWidth: true
                    text: body.header.name
                    font.pixelSize: KelvoraTheme.textHeadline
                    font.weight: Font.Bold
                    color: KelvoraTheme.ink
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: body.header.organization
                    font.pixelSize: KelvoraTheme.textBody
                    color: KelvoraTheme.muted
                    wrapMode: Text.Wrap
                }
                // A plain row: in this column a Flow was left too little height and its pills covered the
                // date line.
                Row {
                    Layout.topMargin: 4
                    spacing: 6
                    PhasePill { phase: body.header.phase }
                    Pill {
                        objectName: "codePill"
                        label: body.header.codeText
                        tint: KelvoraTheme.muted
                    }
                }
            }
        }

        Text {
            objectName: "dateLine"
            Layout.fillWidth: true
            Layout.topMargin: 6
            visible: text.length > 0
            text: body.header.dateLine
            font.pixelSize: KelvoraTheme.textBody
            color: KelvoraTheme.ink
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "liveResultsOff"
            Layout.fillWidth: true
            visible: body.header.liveResultsOff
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
            onClicked: body.screen.share(body.award)
        }

        Repeater {
            model: body.award.categories || []
            ColumnLayout {
                id: category
                required property var modelData
                readonly property var nominees: modelData.nominees || []
                Layout.fillWidth: true
                spacing: 0
                SectionTitle {
                    Layout.fillWidth: true
                    title: category.modelData.name || ""
                    icon: "label"
                }
                Text {
                    objectName: "noCandidates"
                    visible: category.nominees.length === 0
                    text: AppState.t("no_candidates")
                    font.pixelSize: KelvoraTheme.textBody
                    color: KelvoraTheme.muted
                    bottomPadding: 8
                }
                CardGrid {
                    Layout.fillWidth: true
                    Layout.preferredHeight: implicitHeight
                    minTileWidth: 380
                    gap: 8
                    Repeater {
                        model: category.nominees
                        NomineeCard {
                            required property var modelData
                            nominee: modelData
                            votesText: body.screen.votesText(modelData)
                            canVote: body.canVote
                            onPosterAsked: body.posterAsked(category.modelData.name || "", modelData)
                            onVoteAsked: body.voteAsked(category.modelData, modelData)
                        }
                    }
                }
            }
        }
    }
}
