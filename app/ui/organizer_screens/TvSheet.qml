import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The sheet of the "live" tool: the live results shown on this computer, or, when the room has a live
// link, sent to another device. Copying and sending the link leave the sheet open.
BottomSheet {
    id: sheet
    property string liveLink
    property string roomName
    property bool publicRoom: false
    // What a second screen of this computer would show ({kind, itemId}; empty when it cannot).
    property var presentation: ({})
    // Opening here closes the sheet first.
    signal openHere()
    // Showing on a second screen closes the sheet first.
    signal present()
    signal copyLink()
    signal shareLink()

    onOpened: here.forceActiveFocus()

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
                // The whole hint, however narrow the window: its last words say how to connect.
                subtitleLines: 0
                onClicked: {
                    sheet.close()
                    sheet.openHere()
                }
            }
            TapCard {
                objectName: "tvPresent"
                Layout.fillWidth: true
                visible: (sheet.presentation.kind || "").length > 0
                iconName: "cast_connected"
                title: AppState.t("tv_present")
                subtitle: AppState.t("tv_present_sub")
                subtitleLines: 0
                onClicked: {
                    sheet.close()
                    sheet.present()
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
