import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// Where a nominee's photo comes from. On a computer without a camera there is nothing to choose: the
// file dialog opens at once. With a camera the sheet offers the photos and the camera.
BottomSheet {
    id: sheet
    required property NomineesScreen screen
    property var target: ""

    objectName: "photoSourceSheet"

    // Picks a photo for the nominee `id` ("" for the add sheet's new nominee).
    function ask(id) {
        if (screen.busy)
            return
        if (!screen.hasCamera) {
            screen.pickPhoto(id, false)
            return
        }
        target = id
        open()
    }
    function choose(fromCamera) {
        close()
        screen.pickPhoto(target, fromCamera)
    }

    onOpened: if (gallery) gallery.forceActiveFocus()

    contentItem: ColumnLayout {
        spacing: 4
        Repeater {
            model: [{ key: "from_gallery", icon: "photo_library", camera: false },
                    { key: "from_camera", icon: "photo_camera", camera: true }]
            ButtonBase {
                id: option
                required property var modelData
                required property int index
                objectName: modelData.key
                Layout.fillWidth: true
                implicitHeight: 52
                text: AppState.t(modelData.key)
                Component.onCompleted: if (index === 0) gallery = option
                onClicked: sheet.choose(modelData.camera)
                contentItem: RowLayout {
                    spacing: 14
                    Icon { name: option.modelData.icon; color: KelvoraTheme.brand }
                    DataText {
                        Layout.fillWidth: true
                        text: option.text
                        font.pixelSize: KelvoraTheme.textBody
                        color: KelvoraTheme.ink
                    }
                }
                background: Rectangle {
                    radius: 12
                    color: option.hovered || option.visualFocus ? KelvoraTheme.brandTint : "transparent"
                }
            }
        }
    }
    property Item gallery: null
}
