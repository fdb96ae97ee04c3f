import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The positions of a members' election, or the categories of a public award (PositionsScreen): the list
// with each one's menu, the add button, and the ready-made lists (as the body while there is nothing
// yet, else from the title bar's sparkle).
//
// The organizer screens' page, whole: it asks (Ask, the sheets), the screen writes; every control that
// starts a write is bound to `screen.busy`.
ScreenPage {
    id: page
    objectName: "PositionsScreenPage"
    title: screen.text("title")
    readonly property alias screen: screen

    PositionsScreen { id: screen }

    trailing: Component {
        TitleAction {
            objectName: "templatesAction"
            iconName: "auto_awesome"
            label: AppState.t("tpl_title")
            onClicked: page.openPicker()
        }
    }

    // The picker opens only when the last load brought ready-made lists; otherwise the action does nothing.
    function openPicker() {
        if (screen.templates.length === 0)
            return null
        picker.templates = screen.templates
        picker.open()
        return picker
    }

    function add() {
        if (screen.busy)
            return null
        return Ask.askText(page, screen.text("add"), name => {
            if (name)
                screen.add(name)
        }, { hint: screen.text("hint") })
    }
    function rename(id) {
        if (screen.busy)
            return null
        return Ask.askText(page, AppState.t("rename"), name => {
            if (name)
                screen.rename(id, name)
        }, { initial: screen.nameOf(id) })
    }
    function remove(id) {
        if (screen.busy)
            return null
        return Ask.confirmAction(page, AppState.t("delete"),
                                 AppState.t("delete_position_q", { name: screen.nameOf(id) }), confirmed => {
            if (confirmed)
                screen.remove(id)
        })
    }
    // The sheet of one ready-made list; its ticked names are added.
    function applyTemplate(template) {
        if (screen.busy)
            return null
        templateSheet.template = template
        templateSheet.ticked = (template.names || []).map(() => true)
        templateSheet.open()
        return templateSheet
    }

    TemplatePickerSheet {
        id: picker
        objectName: "templatePicker"
        writing: screen.busy
        // Once the picker has gone, as the next sheet opens where it was.
        onPicked: template => Qt.callLater(page.applyTemplate, template)
    }
    TemplateSheet {
        id: templateSheet
        objectName: "templateSheet"
        onChosen: names => screen.applyTemplate(names)
    }

    LoadFrame {
        id: frame
        anchors.fill: parent
        loader: screen.loader
        readonly property var pad: Kit.pagePad(width, { left: 16, top: 12, right: 16, bottom: 96 }, 1000)
        content: screen.body === "list" ? positionsList : screen.body === "templates" ? starter : empty
    }

    FloatingAddButton {
        objectName: "addPosition"
        text: screen.text("add")
        enabled: !screen.busy
        onClicked: page.add()
    }

    Component {
        id: empty
        Message {
            objectName: "noPositions"
            icon: "sell"
            text: screen.text("empty")
        }
    }

    // No positions yet, but ready-made lists: a pick adds one at once (through its sheet).
    Component {
        id: starter
        Flickable {
            id: startView
            objectName: "templateStart"
            readonly property var pad: Kit.pagePad(width, { left: 16, top: 8, right: 16, bottom: 96 }, 1000)
            contentWidth: width
            contentHeight: start.implicitHeight + pad.top + pad.bottom
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}
            ColumnLayout {
                id: start
                x: startView.pad.left
                y: startView.pad.top
                width: startView.width - startView.pad.left - startView.pad.right
                spacing: 10
                SectionTitle {
                    Layout.fillWidth: true
                    title: AppState.t("tpl_start")
                    icon: "auto_awesome"
                }
                DataText {
                    Layout.fillWidth: true
                    text: screen.text("startSub")
                    font.pixelSize: KelvoraTheme.textSmall
                    color: KelvoraTheme.muted
                    wrapMode: Text.Wrap
                }
                TemplateGrid {
                    objectName: "startGrid"
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    screenWidth: page.width
                    templates: screen.templates
                    enabled: !screen.busy
                    onPicked: template => page.applyTemplate(template)
                }
            }
        }
    }

    Component {
        id: positionsList
        ListView {
            objectName: "positionsList"
            model: screen.rows
            spacing: 8
            topMargin: frame.pad.top
            bottomMargin: frame.pad.bottom
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            activeFocusOnTab: false
            ScrollBar.vertical: ScrollBar {}
            delegate: ListRow {
                id: entry
                required property var row
                x: frame.pad.left
                width: frame.width - frame.pad.left - frame.pad.right
                implicitHeight: card.implicitHeight
                PositionCard {
                    id: card
                    objectName: "position_" + entry.row.id
                    width: parent.width
                    number: entry.row.number
                    name: entry.row.name
                    line: entry.row.line
                    busy: screen.busy
                    onChosen: key => key === "rename" ? page.rename(entry.row.id) : page.remove(entry.row.id)
                }
            }
        }
    }
}
