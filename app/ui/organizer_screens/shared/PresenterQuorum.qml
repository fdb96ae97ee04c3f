import QtQuick
import QtQuick.Layouts
import Kelvora

// The quorum for the hall: present, by proxy and needed, and whether it is met (the service's word).
RowLayout {
    id: quorum
    required property var meeting
    required property Presenter presenter
    required property real u
    spacing: 40 * u

    Repeater {
        model: [
            { label: "tv_present_n", value: quorum.meeting.present },
            { label: "tv_proxy_n", value: quorum.meeting.proxies },
            { label: "tv_needed_n", value: quorum.meeting.required }
        ]
        ColumnLayout {
            required property var modelData
            spacing: 0
            DataText {
                Layout.alignment: Qt.AlignHCenter
                text: Kit.fmtNum(modelData.value || 0)
                color: "white"
                font.pixelSize: 76 * quorum.u
                font.weight: Font.Bold
            }
            DataText {
                Layout.alignment: Qt.AlignHCenter
                text: quorum.presenter.t(modelData.label)
                color: "#B8B8D0"
                font.pixelSize: 26 * quorum.u
            }
        }
    }
    Rectangle {
        objectName: "quorumState"
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: state.implicitWidth + 48 * quorum.u
        implicitHeight: state.implicitHeight + 20 * quorum.u
        radius: height / 2
        color: quorum.meeting.met ? KelvoraTheme.success : "#F5A524"
        DataText {
            id: state
            anchors.centerIn: parent
            text: quorum.presenter.t(quorum.meeting.met ? "mt_quorum_met" : "mt_quorum_not")
            color: quorum.meeting.met ? "white" : "#1A1A2E"
            font.pixelSize: 32 * quorum.u
            font.weight: Font.Bold
        }
    }
}
