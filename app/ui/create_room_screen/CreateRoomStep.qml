import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One page of the wizard: a scrolling column within the common page margins, at most 760 wide; pages
// 0 to 2 start with the steps indicator. Shown only while it is the wizard's step, fading in and out.
Flickable {
    id: step
    objectName: "wizardStep"
    // The wizard's step this page shows; `current` is the step shown now.
    property int index
    property int current
    // Pages 0 to 2 show the indicator with their number.
    property bool indicator: true
    property real topSpace: 8
    default property alias content: column.data
    readonly property bool shown: current === index

    opacity: shown ? 1 : 0
    visible: shown || opacity > 0
    enabled: shown
    Behavior on opacity { NumberAnimation { duration: 220 } }

    contentWidth: width
    contentHeight: column.implicitHeight + pad.top + pad.bottom
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {}

    readonly property var pad: Kit.pagePad(width, { left: 16, top: step.topSpace, right: 16, bottom: 30 }, 760)

    ColumnLayout {
        id: column
        x: step.pad.left
        y: step.pad.top
        width: step.width - step.pad.left - step.pad.right
        spacing: 0

        // Three bars, the step's and those before it in the brand colour, then "Step n of 3".
        RowLayout {
            objectName: "stepsIndicator"
            Layout.fillWidth: true
            Layout.bottomMargin: 18
            visible: step.indicator
            spacing: 10
            Accessible.role: Accessible.StaticText
            Accessible.name: stepText.text
            Repeater {
                model: 3
                Rectangle {
                    required property int index
                    Layout.fillWidth: true
                    implicitHeight: 5
                    radius: 3
                    color: index <= step.index ? KelvoraTheme.brand : KelvoraTheme.brandSoft
                    opacity: index <= step.index ? 1 : 0.45
                }
            }
            DataText {
                id: stepText
                text: AppState.t("cr_step", { n: step.index + 1 })
                font.pixelSize: KelvoraTheme.textSmall
                color: KelvoraTheme.muted
                Accessible.ignored: true
            }
        }
    }
}
