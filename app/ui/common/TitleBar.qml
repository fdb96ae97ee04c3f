import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The white bar at the top of a screen: a back button when the screen can go back, the title and actions.
Rectangle {
    id: bar
    property string title
    property bool canGoBack: false
    // The back button shows but cannot be pressed (the page is holding its place while it writes).
    property bool backEnabled: true
    // A slight shadow when content scrolls under the bar.
    property bool raised: false
    // Buttons at the end of the bar.
    property Component trailing
    signal back()

    implicitHeight: KelvoraTheme.barHeight
    color: KelvoraTheme.surface
    z: 2

    Rectangle {
        anchors.top: parent.bottom
        width: parent.width
        height: 3
        visible: bar.raised
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.08) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.canGoBack ? 4 : 16
        anchors.rightMargin: 8
        spacing: 4
        IconButton {
            objectName: "backButton"
            visible: bar.canGoBack
            enabled: bar.backEnabled
            text: AppState.t("back")
            iconName: "arrow_back"
            onClicked: bar.back()
        }
        DataText {
            Layout.fillWidth: true
            text: bar.title
            font.pixelSize: KelvoraTheme.titleSize
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            elide: Text.ElideRight
            Accessible.role: Accessible.TitleBar
            Accessible.name: text
        }
        Loader {
            sourceComponent: bar.trailing
            visible: item !== null
        }
    }
}
