import QtQuick
import QtQuick.Layouts
import Kelvora

// The motion on the floor for the hall: while voting runs, how many have voted (never how); once
// closed, the yes, no and abstain bars and whether it passed.
Rectangle {
    id: card
    required property var motion
    required property bool open
    required property Presenter presenter
    required property real u
    color: "#1C1C3C"
    radius: 36 * u
    border.color: open ? KelvoraTheme.brand : "#2E2E52"
    border.width: 4 * u

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 48 * card.u
        spacing: 22 * card.u

        RowLayout {
            Layout.fillWidth: true
            spacing: 20 * card.u
            DataText {
                text: card.presenter.t("mt_motion_n", { n: card.motion.number || "" })
                color: KelvoraTheme.brandSoft
                font.pixelSize: 34 * card.u
                font.weight: Font.Bold
            }
            DataText {
                visible: card.motion.twoThirds === true
                text: "· " + card.presenter.t("mt_majority_two_thirds")
                color: "#B8B8D0"
                font.pixelSize: 30 * card.u
            }
            Item { Layout.fillWidth: true }
            Rectangle {
                objectName: "verdict"
                visible: !card.open
                implicitWidth: verdict.implicitWidth + 56 * card.u
                implicitHeight: verdict.implicitHeight + 22 * card.u
                radius: height / 2
                color: card.motion.passed ? KelvoraTheme.success : KelvoraTheme.error
                DataText {
                    id: verdict
                    anchors.centerIn: parent
                    text: card.presenter.t(card.motion.passed ? "mt_passed" : "mt_failed")
                    color: "white"
                    font.pixelSize: 40 * card.u
                    font.weight: Font.Bold
                }
            }
        }
        DataText {
            objectName: "motionTitle"
            Layout.fillWidth: true
            text: card.motion.title || ""
            color: "white"
            font.pixelSize: (card.open ? 72 : 56) * card.u
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        DataText {
            Layout.fillWidth: true
            visible: card.open && text.length > 0
            text: card.motion.details || ""
            color: "#C8C8DC"
            font.pixelSize: 36 * card.u
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        Item { Layout.fillHeight: true }

        // Voting runs: the count received, large.
        RowLayout {
            visible: card.open
            spacing: 36 * card.u
            DataText {
                objectName: "votesReceived"
                text: Kit.fmtNum(card.motion.voted || 0)
                color: "white"
                font.pixelSize: 200 * card.u
                font.weight: Font.Bold
                Accessible.name: card.presenter.t("tv_votes_in") + ": " + text
            }
            ColumnLayout {
                spacing: 10 * card.u
                DataText {
                    text: card.presenter.t("tv_votes_in")
                    color: "#C8C8DC"
                    font.pixelSize: 40 * card.u
                }
                RowLayout {
                    spacing: 14 * card.u
                    Rectangle {
                        implicitWidth: 22 * card.u
                        implicitHeight: implicitWidth
                        radius: width / 2
                        color: KelvoraTheme.successLight
                        SequentialAnimation on opacity {
                            running: card.open && card.visible
                            loops: Animation.Infinite
                            NumberAnimation { to: 0.25; duration: 800 }
                            NumberAnimation { to: 1; duration: 800 }
                        }
                    }
                    DataText {
                        text: card.presenter.t("mt_status_open")
                        color: KelvoraTheme.successLight
                        font.pixelSize: 36 * card.u
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        // Voting closed: the result.
        Repeater {
            model: card.open ? [] : [
                { key: "yes", label: "yes", votes: card.motion.yes, share: card.motion.yesShare, colour: KelvoraTheme.successLight },
                { key: "no", label: "no", votes: card.motion.no, share: card.motion.noShare, colour: "#FF7A7A" },
                { key: "abstain", label: "abstain", votes: card.motion.abstain, share: card.motion.abstainShare, colour: "#A0A0C0" }
            ]
            PresenterResult {
                required property var modelData
                objectName: "result_" + modelData.key
                Layout.fillWidth: true
                label: card.presenter.t(modelData.label)
                votes: modelData.votes || 0
                share: modelData.share || 0
                colour: modelData.colour
                u: card.u
            }
        }
    }
}
