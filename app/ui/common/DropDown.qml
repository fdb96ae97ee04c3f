import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// A labelled choice from a list that opens below the field: `options` are {value, label}, `value` the
// one shown (an unknown value shows `placeholder`). `chosen` tells a choice the person made (also the one
// already shown: the caller decides whether it changes anything). Its list is a view, so a list of
// thousands makes only the rows in sight.
ColumnLayout {
    id: drop
    property string label
    property var options: []
    property string value
    property string placeholder
    // The explanation under the field ("" for none), on up to `noteLines` lines.
    property string note
    property int noteLines: 3
    property alias box: combo
    signal chosen(string value)

    spacing: 6

    function indexOf(value) {
        for (let i = 0; i < options.length; ++i) {
            if (String(options[i].value) === value)
                return i
        }
        return -1
    }

    DataText {
        Layout.fillWidth: true
        visible: text.length > 0
        text: drop.label
        font.pixelSize: KelvoraTheme.textSmall
        font.weight: Font.Medium
        color: KelvoraTheme.ink
        Accessible.ignored: true
    }
    ComboBox {
        id: combo
        Layout.fillWidth: true
        implicitHeight: 52
        model: drop.options
        textRole: "label"
        valueRole: "value"
        currentIndex: drop.indexOf(drop.value)
        displayText: currentIndex >= 0 ? currentText : drop.placeholder
        font.family: KelvoraTheme.font
        font.pixelSize: KelvoraTheme.textLead
        leftPadding: KelvoraTheme.fieldPadX
        Accessible.name: drop.label.length > 0 ? drop.label : drop.placeholder
        Accessible.description: displayText
        onActivated: index => drop.chosen(String(drop.options[index].value))

        contentItem: DataText {
            leftPadding: 0
            rightPadding: combo.indicator.width + 8
            text: combo.displayText
            font: combo.font
            color: combo.currentIndex >= 0 ? KelvoraTheme.ink : KelvoraTheme.muted
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        indicator: Icon {
            x: combo.width - width - 12
            y: (combo.height - height) / 2
            name: "expand_more"
            size: 22
            color: KelvoraTheme.muted
        }
        background: Rectangle {
            radius: KelvoraTheme.fieldRadius
            color: KelvoraTheme.surface
            opacity: combo.enabled ? 1 : 0.6
            border.width: combo.activeFocus ? KelvoraTheme.fieldFocusBorderWidth : KelvoraTheme.fieldBorderWidth
            border.color: combo.activeFocus ? KelvoraTheme.brand : KelvoraTheme.fieldBorder
        }
        delegate: ItemDelegate {
            id: item
            required property var modelData
            required property int index
            width: combo.width
            highlighted: combo.highlightedIndex === index
            contentItem: DataText {
                text: item.modelData.label
                font: combo.font
                color: KelvoraTheme.ink
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            Accessible.name: item.modelData.label
        }
        popup.height: Math.min(popup.contentItem.implicitHeight + 2, 360)
    }
    DataText {
        Layout.fillWidth: true
        visible: text.length > 0
        text: drop.note
        font.pixelSize: KelvoraTheme.textSmall
        color: KelvoraTheme.muted
        wrapMode: Text.Wrap
        maximumLineCount: drop.noteLines
        elide: Text.ElideRight
    }
}
