import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One award: header, categories and nominees; the vote sheet and the posters start here.
ScreenPage {
    id: page
    objectName: "AwardScreenPage"
    property string awardId
    readonly property alias screen: awardScreen

    title: AppState.t("award")

    AwardScreen {
        id: awardScreen
        awardId: page.awardId
    }

    Component {
        id: voteSheet
        VoteSheetView {}
    }

    function openPoster(args) {
        return Navigation.open(page, "poster", args)
    }

    // The vote sheet for one nominee; when it closes with a confirmed vote the notice shows.
    function openVoteSheet(award, category, nominee) {
        const sheet = voteSheet.createObject(page, {
            award: String(award.uuid || ""),
            categoryId: category.id,
            nominee: nominee
        })
        sheet.finished.connect(result => {
            awardScreen.voteEnded(result, award, category.name || "", nominee)
            sheet.destroy()
        })
        sheet.open()
        return sheet
    }

    LoadFrame {
        id: frame
        anchors.fill: parent
        loader: awardScreen.loader
        content: Component {
            AwardBody {
                award: awardScreen.loader.result || {}
                screen: awardScreen
                onPosterAsked: (category, nominee) =>
                    page.openPoster(awardScreen.posterArgs(award, category, "campaign", nominee))
                onVoteAsked: (category, nominee) => page.openVoteSheet(award, category, nominee)
            }
        }
    }

    // The confirmation of a vote, for 8 seconds, with the offer of an "I voted" poster. It takes the
    // keyboard focus when it shows: last in the Tab order, it would be gone before a keyboard user got
    // there. Escape dismisses it (and does not go back from the page); the focus then returns to the page.
    Rectangle {
        id: notice
        objectName: "voteNotice"
        z: 10
        visible: awardScreen.noticeShown
        onVisibleChanged: if (visible) makePoster.forceActiveFocus(Qt.TabFocusReason)
        Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
        Keys.onEscapePressed: awardScreen.hideNotice()
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(parent.width - 32, 560)
        height: noticeRow.implicitHeight + 24
        radius: 14
        color: KelvoraTheme.success
        Accessible.role: Accessible.AlertMessage
        Accessible.name: awardScreen.notice

        RowLayout {
            id: noticeRow
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            spacing: 10
            Icon {
                name: "check_circle"
                size: 20
                color: "white"
            }
            DataText {
                objectName: "noticeText"
                Layout.fillWidth: true
                text: awardScreen.notice
                color: "white"
                font.pixelSize: KelvoraTheme.textBody
                font.weight: Font.Medium
                wrapMode: Text.Wrap
            }
            TextButton {
                id: makePoster
                objectName: "posterMake"
                text: AppState.t("poster_make")
                tint: "white"
                font.weight: Font.Bold
                onActiveFocusChanged: {
                    if (!activeFocus && !notice.visible && page.visible)
                        page.forceActiveFocus()
                }
                onClicked: {
                    const args = awardScreen.votedPosterArgs()
                    awardScreen.hideNotice()
                    page.openPoster(args)
                }
            }
        }
    }
}
