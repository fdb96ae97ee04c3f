import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One decision (DecisionScreen), opened with its identifier.
ScreenPage {
    id: page
    objectName: "DecisionScreenPage"
    required property string decisionId
    readonly property alias screen: screen
    title: AppState.t("decision")

    DecisionScreen {
        id: screen
        d: page.decisionId
    }

    LoadFrame {
        anchors.fill: parent
        loader: screen.loader
        content: Component {
            PageBody {
                id: body
                maxWidth: 820
                readonly property var view: screen.view

                RowLayout {
                    spacing: 6
                    Icon { name: "balance"; size: 18; color: KelvoraTheme.success }
                    DataText {
                        text: body.view.kindLine
                        font.pixelSize: KelvoraTheme.textSmall
                        font.weight: Font.Bold
                        font.letterSpacing: 1
                        color: KelvoraTheme.success
                    }
                }
                DataText {
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: body.view.room
                    font.pixelSize: KelvoraTheme.textBody
                    color: KelvoraTheme.muted
                    wrapMode: Text.Wrap
                }
                DataText {
                    objectName: "question"
                    Layout.fillWidth: true
                    text: body.view.question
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
                    text: body.view.details
                    font.pixelSize: KelvoraTheme.textLead
                    color: KelvoraTheme.ink
                    wrapMode: Text.Wrap
                }

                Flow {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    spacing: 6
                    Pill {
                        objectName: "statePill"
                        label: body.view.stateLabel
                        tint: body.view.stateTone === "open" ? KelvoraTheme.success
                              : body.view.stateTone === "upcoming" ? KelvoraTheme.warning : KelvoraTheme.muted
                    }
                    Pill {
                        objectName: "timeLeftPill"
                        visible: body.view.open
                        label: body.view.timeLeft
                        tint: KelvoraTheme.muted
                        icon: "schedule"
                    }
                    Pill {
                        objectName: "opensPill"
                        visible: body.view.upcoming
                        label: body.view.opensLine
                        tint: KelvoraTheme.warning
                    }
                    Pill {
                        objectName: "audiencePill"
                        label: body.view.audienceLabel
                        tint: KelvoraTheme.brand
                        icon: body.view.isPublic ? "public" : "lock"
                    }
                }

                Notice {
                    objectName: "myVote"
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    visible: body.view.hasMyVote
                    text: body.view.myVoteLine
                    icon: "check_circle"
                    tint: KelvoraTheme.success
                }

                DecisionAnswerForm {
                    objectName: "answerForm"
                    Layout.fillWidth: true
                    visible: body.view.showAnswer
                    screen: page.screen
                }

                SectionTitle {
                    Layout.fillWidth: true
                    title: body.view.resultsTitle
                    icon: "bar_chart"
                }
                DataText {
                    objectName: "resultsNote"
                    Layout.fillWidth: true
                    visible: body.view.results !== "bars"
                    text: body.view.results === "hidden" ? AppState.t("results_hidden") : AppState.t("no_votes_yet")
                    color: KelvoraTheme.muted
                    font.pixelSize: KelvoraTheme.textBody
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: body.view.bars
                    ResultBar {
                        required property var modelData
                        Layout.fillWidth: true
                        label: modelData.label
                        percent: modelData.percent
                        votes: modelData.votes
                        winner: modelData.winner
                    }
                }
                DataText {
                    objectName: "tie"
                    Layout.fillWidth: true
                    visible: body.view.tie
                    text: AppState.t("tie")
                    color: KelvoraTheme.muted
                    font.pixelSize: KelvoraTheme.textBody
                }

                ButtonBase {
                    id: shareButton
                    objectName: "share"
                    Layout.topMargin: 6
                    flat: true
                    text: AppState.t("share")
                    onClicked: screen.share()
                    contentItem: RowLayout {
                        spacing: 8
                        Icon { name: "share"; size: 20; color: KelvoraTheme.brand }
                        DataText {
                            text: shareButton.text
                            color: KelvoraTheme.brand
                            font.family: KelvoraTheme.font
                            font.pixelSize: KelvoraTheme.textLead
                            font.weight: Font.DemiBold
                        }
                    }
                    background: Rectangle {
                        radius: KelvoraTheme.buttonRadius
                        color: shareButton.hovered || shareButton.visualFocus ? KelvoraTheme.brandTint : "transparent"
                    }
                }
            }
        }
    }
}
