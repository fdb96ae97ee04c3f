import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The results of the account's own election room (ResultsScreen).
ScreenPage {
    id: page
    objectName: "ResultsScreenPage"
    title: AppState.t("results")
    readonly property alias screen: screen
    signal closed()

    StackView.onRemoved: closed()

    ResultsScreen { id: screen }

    LoadFrame {
        anchors.fill: parent
        loader: screen.loader
        content: Component {
            PageBody {
                id: body
                readonly property var results: screen.results

                RoomHeader {
                    Layout.fillWidth: true
                    room: body.results.room
                }
                Text {
                    objectName: "resultsOff"
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    visible: !body.results.visible
                    text: AppState.t("live_results_off")
                    color: KelvoraTheme.muted
                    font.pixelSize: KelvoraTheme.textLead
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "noPositions"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    visible: body.results.showNoPositions
                    text: AppState.t("no_positions")
                    color: KelvoraTheme.muted
                    font.pixelSize: KelvoraTheme.textLead
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: body.results.positions
                    ColumnLayout {
                        id: position
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 0
                        SectionTitle {
                            Layout.fillWidth: true
                            title: position.modelData.name
                            icon: "bar_chart"
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.bottomMargin: 8
                            visible: position.modelData.candidates.length === 0
                            text: AppState.t("no_candidates")
                            color: KelvoraTheme.muted
                            font.pixelSize: KelvoraTheme.textBody
                        }
                        Repeater {
                            model: position.modelData.candidates
                            ResultBar {
                                required property var modelData
                                Layout.fillWidth: true
                                label: modelData.name
                                percent: modelData.percent
                                votes: modelData.votes
                                winner: modelData.winner
                            }
                        }
                    }
                }
            }
        }
    }
}
