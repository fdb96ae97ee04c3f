import QtQuick
import QtQuick.Layouts
import Kelvora

// Live results for the hall: the award, decision or election, its leaders per category with their
// counts (the winners once voting has ended), and the QR code and short link to vote.
Item {
    id: board
    required property Presenter presenter
    required property real u
    readonly property var results: presenter.board
    readonly property var groups: results.groups || []
    readonly property bool loaded: presenter.loader.hasResult
    // As many columns as fit at a readable width, and as many rows of categories as fit below the title;
    // more categories than that take turns, a page every 12 seconds.
    readonly property int columns: Math.max(1, Math.min(groups.length, Math.floor(grid.width / (560 * u))))
    readonly property int rows: Math.max(1, Math.floor(space.height / (330 * u)))
    readonly property int perPage: columns * rows
    readonly property int pages: Math.max(1, Math.ceil(groups.length / perPage))
    property int page: 0
    readonly property var shown: groups.slice((page % pages) * perPage, (page % pages + 1) * perPage)

    Timer {
        objectName: "pageTimer"
        interval: 12000
        repeat: true
        running: board.pages > 1 && board.results.visible === true
        onTriggered: board.page = (board.page + 1) % board.pages
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 56 * board.u
        spacing: 56 * board.u

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 30 * board.u

            DataText {
                objectName: "subtitle"
                Layout.fillWidth: true
                visible: text.length > 0
                text: board.results.subtitle || ""
                color: KelvoraTheme.brandSoft
                font.pixelSize: 34 * board.u
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 28 * board.u
                DataText {
                    objectName: "resultsTitle"
                    Layout.fillWidth: true
                    text: board.results.title || ""
                    color: "white"
                    font.pixelSize: 58 * board.u
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Rectangle {
                    objectName: "phase"
                    visible: board.loaded
                    implicitWidth: phase.implicitWidth + 48 * board.u
                    implicitHeight: phase.implicitHeight + 20 * board.u
                    radius: height / 2
                    color: board.results.final ? "#FFC940" : KelvoraTheme.success
                    DataText {
                        id: phase
                        anchors.centerIn: parent
                        text: board.presenter.t(board.results.final ? "final_result" : "results_so_far")
                        color: board.results.final ? "#1A1A2E" : "white"
                        font.pixelSize: 30 * board.u
                        font.weight: Font.Bold
                    }
                }
            }

            DataText {
                objectName: "hidden"
                Layout.fillWidth: true
                visible: board.loaded && !board.results.visible
                text: board.presenter.t("live_results_off")
                color: "#C8C8DC"
                font.pixelSize: 44 * board.u
                wrapMode: Text.Wrap
            }
            DataText {
                objectName: "loadError"
                Layout.fillWidth: true
                visible: !board.loaded && board.presenter.loader.error !== undefined && board.presenter.loader.error !== null
                text: String(board.presenter.loader.error || "")
                color: "#FF9A9A"
                font.pixelSize: 36 * board.u
                wrapMode: Text.Wrap
            }

            // The room the categories have; the grid takes the top of it.
            Item {
                id: space
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: board.results.visible === true
                clip: true
            GridLayout {
                id: grid
                objectName: "groups"
                width: parent.width
                columns: board.columns
                columnSpacing: 48 * board.u
                rowSpacing: 36 * board.u
                Repeater {
                    model: board.results.visible === true ? board.shown : []
                    ColumnLayout {
                        id: group
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        spacing: 16 * board.u
                        DataText {
                            Layout.fillWidth: true
                            text: group.modelData.name
                            color: KelvoraTheme.brandSoft
                            font.pixelSize: 36 * board.u
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                        }
                        DataText {
                            Layout.fillWidth: true
                            visible: group.modelData.entries.length === 0
                            text: board.presenter.t("no_candidates")
                            color: "#B8B8D0"
                            font.pixelSize: 32 * board.u
                        }
                        Repeater {
                            model: group.modelData.entries
                            PresenterResult {
                                required property var modelData
                                required property int index
                                Layout.fillWidth: true
                                label: modelData.name
                                votes: modelData.votes
                                share: modelData.share
                                winner: modelData.winner
                                winnerText: board.presenter.t("tv_winner")
                                colour: index === 0 ? KelvoraTheme.brand : "#7A74D8"
                                u: board.u
                            }
                        }
                    }
                }
            }
            }
            Item {
                Layout.fillHeight: true
                visible: !space.visible
            }
        }

        // The way in for the hall: the QR code and the short link (none for a members' election).
        ColumnLayout {
            objectName: "voteHere"
            Layout.alignment: Qt.AlignVCenter
            visible: (board.results.link || "").length > 0 && !board.results.final
            spacing: 24 * board.u
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 420 * board.u
                implicitHeight: implicitWidth
                radius: 28 * board.u
                color: "white"
                QrCode {
                    objectName: "qr"
                    anchors.fill: parent
                    anchors.margins: 28 * board.u
                    text: board.results.link || ""
                    Accessible.ignored: true
                }
            }
            DataText {
                Layout.alignment: Qt.AlignHCenter
                text: board.presenter.t("poster_scan")
                color: "white"
                font.pixelSize: 44 * board.u
                font.weight: Font.Bold
            }
            DataText {
                objectName: "shortLink"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 520 * board.u
                text: board.results.shortLink || ""
                color: "#C8C8DC"
                font.pixelSize: 30 * board.u
                elide: Text.ElideMiddle
            }
        }
    }
}
