import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// All the ready-made lists, from the title bar's action: picking one closes this sheet and tells `picked`.
BottomSheet {
    id: sheet
    property var templates: []
    // A write of the screen is on its way: no list can be picked.
    property bool writing: false
    signal picked(var template)

    onOpened: grid.focusFirst()

    contentItem: Flickable {
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        contentWidth: width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 14
            DataText {
                Layout.fillWidth: true
                text: AppState.t("tpl_title")
                font.pixelSize: KelvoraTheme.titleSize
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            TemplateGrid {
                id: grid
                objectName: "pickerGrid"
                Layout.fillWidth: true
                screenWidth: sheet.parent ? sheet.parent.width : width
                templates: sheet.templates
                enabled: !sheet.writing
                onPicked: template => {
                    sheet.close()
                    sheet.picked(template)
                }
            }
        }
    }
}
