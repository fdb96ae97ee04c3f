import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Kelvora

// The narrow layout's tab bar: two tabs, the central vote button in a notch, two tabs.
Item {
    id: bar
    objectName: "bottomBar"
    required property Shell shell
    readonly property real notchRadius: 38
    // The on-screen keyboard hides the central button.
    readonly property bool keyboardUp: Qt.inputMethod.visible && Qt.inputMethod.keyboardRectangle.height > 0

    implicitHeight: 66

    // A soft line of shadow above the bar.
    Rectangle {
        anchors.bottom: parent.top
        width: parent.width
        height: 6
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0.1, 0.1, 0.18, 0.06) }
        }
    }

    Shape {
        anchors.fill: parent
        antialiasing: true
        ShapePath {
            fillColor: KelvoraTheme.surface
            strokeColor: "transparent"
            readonly property real cx: bar.width / 2
            startX: 0
            startY: 0
            PathLine { x: bar.width / 2 - bar.notchRadius; y: 0 }
            PathArc {
                x: bar.width / 2 + bar.notchRadius
                y: 0
                radiusX: bar.notchRadius
                radiusY: bar.notchRadius
                direction: PathArc.Counterclockwise
            }
            PathLine { x: bar.width; y: 0 }
            PathLine { x: bar.width; y: bar.height }
            PathLine { x: 0; y: bar.height }
            PathLine { x: 0; y: 0 }
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Repeater {
            model: bar.shell.narrowTabs
            delegate: Item {
                id: slot
                required property int index
                required property var modelData
                readonly property bool selected: bar.shell.current === index
                Layout.fillWidth: true
                Layout.fillHeight: true
                // The central space is a little wider than the tabs (12 to 10).
                Layout.preferredWidth: index === 2 ? 12 : 10

                BarTab {
                    anchors.fill: parent
                    visible: slot.index !== 2
                    label: slot.modelData.label
                    iconName: slot.modelData.icon
                    selected: slot.selected
                    onClicked: bar.shell.current = slot.index
                }
                DataText {
                    visible: slot.index === 2
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 10
                    text: slot.modelData.label
                    font.pixelSize: KelvoraTheme.textCaption
                    font.weight: slot.selected ? Font.Bold : Font.Normal
                    color: slot.selected ? KelvoraTheme.brand : KelvoraTheme.ink
                    fontSizeMode: Text.HorizontalFit
                    width: Math.min(implicitWidth, parent.width - 4)
                    minimumPixelSize: 8
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.ignored: true
                    MouseArea {
                        anchors.fill: parent
                        onClicked: bar.shell.current = 2
                    }
                }
            }
        }
    }

    VoteButton {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.top
        visible: !bar.keyboardUp
        selected: bar.shell.current === 2
        label: bar.shell.narrowTabs.length > 2 ? bar.shell.narrowTabs[2].label : ""
        onClicked: bar.shell.current = 2
    }
}
