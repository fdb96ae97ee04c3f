import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Kelvora

// The sheet of the "live" tool: the live results shown on this computer, or, when the room has a live
// link, sent to another device. Copying and sending the link leave the sheet open.
Popup {
    id: sheet
    property string liveLink
    property string roomName
    property bool publicRoom: false
    // Opening here closes the sheet first.
    signal openHere()
    signal copyLink()
    signal shareLink()

    parent: T.Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? Math.min(parent.width, 620) : 420
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    // As tall as its content, at most the window.
    height: parent ? Math.min(implicitHeight, parent.height) : implicitHeight
    padding: 20
    topPadding: 22

    onOpened: here.forceActiveFocus()

    background: Rectangle {
        radius: 24
        color: KelvoraTheme.surface
        // Square bottom corners: the sheet sits on the window's edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 24
            color: KelvoraTheme.surface
        }
    }
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }

    contentItem: Flickable {
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        contentWidth: width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Avatar {
                    size: 44
                    icon: "tv"
                }
                DataText {
                    Layout.fillWidth: true
                    text: AppState.t("tv_title")
                    font.pixelSize: KelvoraTheme.titleSize
                    font.weight: Font.Bold
                    color: KelvoraTheme.ink
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            DataText {
                Layout.fillWidth: true
                text: AppState.t("tv_intro")
                font.pixelSize: KelvoraTheme.textBody
                color: KelvoraTheme.muted
                wrapMode: Text.Wrap
            }
            TapCard {
                id: here
                objectName: "tvHere"
                Layout.fillWidth: true
                iconName: "cast"
                title: AppState.t("tv_here")
                subtitle: AppState.t("tv_here_sub")
                onClicked: {
                    sheet.close()
                    sheet.openHere()
                }
            }
            Card {
                objectName: "tvOther"
                Layout.fillWidth: true
                visible: sheet.liveLink.length > 0
                implicitHeight: other.implicitHeight + 32

                ColumnLayout {
                    id: other
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 8
                    RowLayout {
                        spacing: 10
                        Icon {
                            name: "laptop"
                            color: KelvoraTheme.brand
                        }
                        DataText {
                            Layout.fillWidth: true
                            text: AppState.t("tv_other")
                            font.pixelSize: KelvoraTheme.textLead
                            font.weight: Font.Bold
                            color: KelvoraTheme.ink
                            wrapMode: Text.Wrap
                        }
                    }
                    DataText {
                        Layout.fillWidth: true
                        text: AppState.t("tv_other_sub")
                        font.pixelSize: KelvoraTheme.textSmall
                        color: KelvoraTheme.muted
                        wrapMode: Text.Wrap
                    }
                    DataText {
                        objectName: "tvPrivateNote"
                        Layout.fillWidth: true
                        visible: !sheet.publicRoom
                        text: AppState.t("tv_private_note")
                        font.pixelSize: KelvoraTheme.textSmall
                        color: KelvoraTheme.muted
                        wrapMode: Text.Wrap
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        spacing: 10
                        OutlinedButton {
                            objectName: "tvCopy"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            iconName: "content_copy"
                            text: AppState.t("copy_link")
                            onClicked: sheet.copyLink()
                        }
                        BusyButton {
                            objectName: "tvWhatsApp"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: 48
                            tint: KelvoraTheme.success
                            iconName: "chat"
                            text: "WhatsApp"
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            onClicked: sheet.shareLink()
                        }
                    }
                }
            }
        }
    }
}
