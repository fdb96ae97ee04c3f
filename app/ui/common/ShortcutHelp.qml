import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Kelvora

// The keyboard shortcuts of a page, listed over it: `shortcuts` are {keys, text} in the order shown,
// `note` a line under them. F1 on the page opens it; Escape, a press beside it or the button closes it.
Dialog {
    id: help
    property string heading: AppState.t("tv_shortcuts")
    property var shortcuts: []
    property string note

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(560, parent ? parent.width - 48 : 560)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 22

    background: Rectangle {
        radius: 22
        color: KelvoraTheme.surface
    }
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }

    contentItem: ColumnLayout {
        spacing: 12
        Accessible.role: Accessible.Dialog
        Accessible.name: help.heading
        DataText {
            Layout.fillWidth: true
            text: help.heading
            font.pixelSize: KelvoraTheme.textTitle
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Repeater {
            model: help.shortcuts
            RowLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 14
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.keys + ": " + modelData.text
                Rectangle {
                    Layout.preferredWidth: 150
                    implicitHeight: keys.implicitHeight + 8
                    radius: 8
                    color: KelvoraTheme.track
                    DataText {
                        id: keys
                        anchors.centerIn: parent
                        text: modelData.keys
                        font.pixelSize: KelvoraTheme.textSmall
                        font.weight: Font.DemiBold
                        color: KelvoraTheme.brandDeep
                    }
                }
                DataText {
                    Layout.fillWidth: true
                    text: modelData.text
                    font.pixelSize: KelvoraTheme.textBody
                    color: KelvoraTheme.ink
                    wrapMode: Text.Wrap
                }
            }
        }
        DataText {
            Layout.fillWidth: true
            visible: help.note.length > 0
            text: help.note
            font.pixelSize: KelvoraTheme.textSmall
            color: KelvoraTheme.muted
            wrapMode: Text.Wrap
        }
        TonalButton {
            objectName: "closeHelp"
            Layout.alignment: Qt.AlignRight
            text: AppState.t("back")
            focus: true
            onClicked: help.close()
        }
    }
}
