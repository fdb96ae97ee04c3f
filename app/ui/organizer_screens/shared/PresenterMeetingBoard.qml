import QtQuick
import QtQuick.Layouts
import Kelvora

// The meeting as the hall sees it: the room and meeting, the quorum, then the motion being voted on
// (only how many have voted), the result of the one just closed beside the agenda, or the agenda alone.
Item {
    id: board
    required property Presenter presenter
    required property real u
    readonly property var meeting: presenter.board
    readonly property string mode: meeting.mode || "agenda"

    function stateText(state) {
        return presenter.t(state === "open" ? "mt_status_open"
                           : state === "passed" ? "mt_passed"
                           : state === "failed" ? "mt_failed" : "mt_status_draft")
    }
    function stateColour(state) {
        return state === "open" ? KelvoraTheme.brand
             : state === "passed" ? KelvoraTheme.success
             : state === "failed" ? KelvoraTheme.error : "#4A4A6A"
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 56 * board.u
        spacing: 40 * board.u

        // Room, meeting and quorum.
        RowLayout {
            Layout.fillWidth: true
            spacing: 48 * board.u
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6 * board.u
                DataText {
                    objectName: "roomName"
                    Layout.fillWidth: true
                    text: board.meeting.roomName || ""
                    visible: text.length > 0
                    color: KelvoraTheme.brandSoft
                    font.pixelSize: 34 * board.u
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                DataText {
                    objectName: "meetingTitle"
                    Layout.fillWidth: true
                    text: board.meeting.title || presenter.t("t_meeting")
                    color: "white"
                    font.pixelSize: 58 * board.u
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            PresenterQuorum {
                objectName: "quorum"
                meeting: board.meeting
                presenter: board.presenter
                u: board.u
            }
        }

        // The quorum's bar: represented against required.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 14 * board.u
            radius: height / 2
            color: "#2A2A4A"
            Rectangle {
                width: parent.width * (board.meeting.share || 0)
                height: parent.height
                radius: height / 2
                color: board.meeting.met ? KelvoraTheme.successLight : "#F5A524"
            }
        }

        DataText {
            objectName: "meetingOver"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: board.meeting.live === false
            text: presenter.t("tv_meeting_over")
            color: "white"
            font.pixelSize: 64 * board.u
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: board.meeting.live !== false
            spacing: 56 * board.u

            PresenterMotion {
                objectName: "motion"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 3
                visible: board.mode !== "agenda"
                motion: board.meeting.motion || ({})
                open: board.mode === "motion"
                presenter: board.presenter
                u: board.u
            }

            // The agenda: alone between motions, beside a result.
            ColumnLayout {
                objectName: "agenda"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 2
                visible: board.mode !== "motion"
                spacing: 18 * board.u
                DataText {
                    text: presenter.t("tv_agenda")
                    color: KelvoraTheme.brandSoft
                    font.pixelSize: 36 * board.u
                    font.weight: Font.Bold
                }
                DataText {
                    objectName: "waiting"
                    Layout.fillWidth: true
                    visible: (board.meeting.agenda || []).length === 0
                    text: presenter.t("tv_waiting")
                    color: "#B8B8D0"
                    font.pixelSize: 40 * board.u
                    wrapMode: Text.Wrap
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    Column {
                        width: parent.width
                        spacing: 14 * board.u
                        Repeater {
                            model: board.meeting.agenda || []
                            RowLayout {
                                required property var modelData
                                width: parent.width
                                spacing: 20 * board.u
                                DataText {
                                    text: "#" + modelData.number
                                    color: "#B8B8D0"
                                    font.pixelSize: 34 * board.u
                                    font.weight: Font.DemiBold
                                }
                                DataText {
                                    Layout.fillWidth: true
                                    text: modelData.title
                                    color: "white"
                                    font.pixelSize: 36 * board.u
                                    elide: Text.ElideRight
                                }
                                Rectangle {
                                    implicitWidth: pill.implicitWidth + 32 * board.u
                                    implicitHeight: pill.implicitHeight + 12 * board.u
                                    radius: height / 2
                                    color: board.stateColour(modelData.state)
                                    DataText {
                                        id: pill
                                        anchors.centerIn: parent
                                        text: board.stateText(modelData.state)
                                        color: "white"
                                        font.pixelSize: 26 * board.u
                                        font.weight: Font.DemiBold
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
