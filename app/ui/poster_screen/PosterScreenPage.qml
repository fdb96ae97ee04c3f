import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The poster of one nominee: a preview of the picture, a tip, and the two ways to share it.
// Opened from the award page with the values of `AwardScreen.posterArgs`.
ScreenPage {
    id: page
    property string kind: "campaign"
    property string award
    property string category
    property string name
    property string link
    property string logo
    property string photo
    property string code
    readonly property alias screen: posterScreen
    readonly property alias picture: posterPicture

    title: posterScreen.title

    PosterScreen {
        id: posterScreen
        kind: page.kind
        award: page.award
        category: page.category
        name: page.name
        link: page.link
        logo: page.logo
        photo: page.photo
        code: page.code
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Item {
            id: stage
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                running: !posterScreen.ready
                visible: running
            }

            // The preview: the picture scaled down into a 9:16 box with rounded corners and a soft shadow.
            Item {
                id: box
                visible: posterScreen.ready
                anchors.centerIn: parent
                width: Math.min(stage.width, stage.height * 0.5625)
                height: width / 0.5625
                PosterPicture {
                    id: posterPicture
                    objectName: "posterPicture"
                    screen: posterScreen
                    transformOrigin: Item.TopLeft
                    scale: box.width / 1080
                }
                CornerMask {
                    anchors.fill: parent
                    anchors.margins: -margin
                    margin: 12
                    radius: 18
                    color: KelvoraTheme.background
                    shadow: Qt.rgba(0.1, 0.1, 0.2, 0.035)
                }
            }
        }

        DataText {
            Layout.fillWidth: true
            text: posterScreen.tip
            color: KelvoraTheme.muted
            font.pixelSize: KelvoraTheme.textSmall
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 560
            Layout.alignment: Qt.AlignHCenter
            spacing: 12
            BusyButton {
                id: shareButton
                objectName: "sharePicture"
                Layout.fillWidth: true
                Layout.preferredWidth: 1 // the two buttons share the row equally
                text: AppState.t("poster_share_pic")
                iconName: "share"
                busy: posterScreen.busy
                enabled: posterScreen.ready && !posterScreen.busy
                focus: true
                KeyNavigation.tab: whatsAppButton
                onClicked: posterScreen.sharePicture(posterPicture)
            }
            BusyButton {
                id: whatsAppButton
                objectName: "shareWhatsApp"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "WhatsApp"
                iconName: "chat"
                tint: "#25D366"
                KeyNavigation.tab: shareButton
                onClicked: posterScreen.shareOnWhatsApp()
            }
        }
    }
}
