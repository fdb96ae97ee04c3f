import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The empty-state and error panel. It always scrolls a little, so that pull-to-refresh works on it too.
Flickable {
    id: message
    property string icon: "info_outline"
    property string text
    property string actionLabel
    signal action()

    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.DragOverBounds
    contentWidth: width
    contentHeight: Math.max(column.implicitHeight + 64, height)
    clip: true

    ColumnLayout {
        id: column
        x: 32
        y: 32
        width: message.width - 64
        spacing: 0
        Item { Layout.preferredHeight: 60 }
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: message.icon
            size: 52
            color: KelvoraTheme.alpha(KelvoraTheme.brand, 0.45)
        }
        Item { Layout.preferredHeight: 14 }
        DataText {
            Layout.fillWidth: true
            text: message.text
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: KelvoraTheme.textLead
            color: KelvoraTheme.muted
        }
        Item {
            Layout.preferredHeight: 18
            visible: message.actionLabel.length > 0
        }
        TonalButton {
            Layout.alignment: Qt.AlignHCenter
            visible: message.actionLabel.length > 0
            text: message.actionLabel
            onClicked: message.action()
        }
    }
}
