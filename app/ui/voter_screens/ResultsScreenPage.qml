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

    ResultsScreen { id: screen }

    // One choice of the export menu, in the program's look.
    component ExportChoice: MenuItem {
        id: choice
        required property string format
        objectName: "export_" + format
        Accessible.name: text
        Accessible.onPressAction: choice.triggered()
        implicitHeight: 44
        contentItem: Row {
            spacing: 12
            leftPadding: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: choice.icon.name
                size: 20
                color: KelvoraTheme.brand
            }
            DataText {
                anchors.verticalCenter: parent.verticalCenter
                text: choice.text
                font.family: KelvoraTheme.font
                font.pixelSize: KelvoraTheme.textBody
                color: KelvoraTheme.ink
            }
        }
        background: Rectangle {
            radius: 10
            color: choice.highlighted || choice.hovered ? KelvoraTheme.brandTint : "transparent"
        }
        onTriggered: screen.exportAs(format)
    }

    // Saving the shown results as a file: a spreadsheet or a printable document.
    trailing: Component {
        IconButton {
            id: exportAction
            objectName: "exportAction"
            visible: screen.canExport
            enabled: !screen.exporting
            text: AppState.t("export_results")
            iconName: "file_download"
            showTip: true
            onClicked: exportMenu.open()

            Menu {
                id: exportMenu
                objectName: "exportMenu"
                x: exportAction.width - width
                y: exportAction.height + 4
                padding: 6
                background: Rectangle {
                    implicitWidth: 240
                    radius: KelvoraTheme.fieldRadius
                    color: KelvoraTheme.surface
                    border.width: KelvoraTheme.cardBorderWidth
                    border.color: KelvoraTheme.cardBorder
                }
                ExportChoice { format: "csv"; text: AppState.t("export_csv"); icon.name: "table_chart" }
                ExportChoice { format: "pdf"; text: AppState.t("export_pdf"); icon.name: "picture_as_pdf" }
            }
        }
    }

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
                DataText {
                    objectName: "resultsOff"
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    visible: !body.results.visible
                    text: AppState.t("live_results_off")
                    color: KelvoraTheme.muted
                    font.pixelSize: KelvoraTheme.textLead
                    wrapMode: Text.Wrap
                }
                DataText {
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
                        DataText {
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
