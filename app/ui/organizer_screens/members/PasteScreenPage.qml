import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// A pasted list of members (PasteScreen): the text, then the service's check (the pills, the plan's
// note, one row per person read) and the add. One scrolling list: the form is its header, the checked
// rows its rows (made only as they come into sight), the add button its footer.
ScreenPage {
    id: page
    objectName: "PasteScreenPage"
    title: AppState.t("paste_list")
    property alias csrf: screen.csrf
    property alias reloads: screen.reloads
    readonly property alias screen: screen

    PasteScreen {
        id: screen
        // Added: the page goes, and the member list loads again (the screen's saver reloads it).
        onAdded: {
            const view = page.StackView.view
            if (view && view.currentItem === page)
                view.pop()
        }
    }

    ListView {
        id: list
        objectName: "pasteList"
        anchors.fill: parent
        readonly property var pad: Kit.pagePad(width, { left: 16, top: 12, right: 16, bottom: 28 }, 1000)
        readonly property real contentW: width - pad.left - pad.right
        topMargin: pad.top
        bottomMargin: pad.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: false
        ScrollBar.vertical: ScrollBar {}
        model: screen.previewRows

        header: ColumnLayout {
            x: list.pad.left
            width: list.contentW
            spacing: 12
            DataText {
                Layout.fillWidth: true
                text: AppState.t("paste_note")
                font.pixelSize: KelvoraTheme.textSmall
                color: KelvoraTheme.muted
                wrapMode: Text.Wrap
            }
            MultiLineField {
                id: field
                Layout.fillWidth: true
                minLines: 6
                maxLines: 12
                area.objectName: "pasteText"
                area.focus: true
                text: screen.text
                onTextChanged: screen.text = text
                placeholderText: "Asha Juma 0712345678\nBaraka 0754 123 456"
                accessibleName: AppState.t("paste_list")
            }
            TextButton {
                objectName: "pasteFromClipboard"
                Layout.alignment: Qt.AlignLeft
                iconName: "content_paste"
                text: AppState.t("paste_from_clipboard")
                enabled: !screen.busy
                onClicked: screen.fillFromClipboard()
            }
            BusyButton {
                objectName: "checkList"
                Layout.fillWidth: true
                visible: !screen.hasPreview
                iconName: "checklist"
                text: AppState.t("check_list")
                busy: screen.busy
                enabled: screen.canCheck
                onClicked: screen.check()
            }
            Flow {
                objectName: "pastePills"
                Layout.fillWidth: true
                visible: screen.hasPreview
                spacing: 8
                Pill {
                    objectName: "pillReady"
                    label: AppState.t("ready_n", { n: screen.ready })
                    tint: KelvoraTheme.success
                    icon: "check"
                }
                Repeater {
                    model: screen.problems
                    Pill {
                        required property var modelData
                        objectName: "pill_" + modelData.kind
                        label: AppState.t("paste_" + modelData.kind) + " " + modelData.count
                        tint: KelvoraTheme.warning
                    }
                }
            }
            DataText {
                objectName: "pasteLimit"
                Layout.fillWidth: true
                visible: screen.hasPreview && screen.limit.length > 0
                text: screen.limit
                font.pixelSize: KelvoraTheme.textSmall
                color: KelvoraTheme.error
                wrapMode: Text.Wrap
            }
            Item { Layout.preferredHeight: 2 }
        }

        delegate: ListRow {
            id: entry
            required property var modelData
            x: list.pad.left
            width: list.contentW
            implicitHeight: rowLayout.implicitHeight + 12
            RowLayout {
                id: rowLayout
                y: 6
                width: parent.width
                spacing: 12
                Icon {
                    Layout.alignment: Qt.AlignTop
                    name: entry.modelData.ready ? "check_circle" : "warning"
                    size: 20
                    color: entry.modelData.ready ? KelvoraTheme.success : KelvoraTheme.warning
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    DataText {
                        Layout.fillWidth: true
                        text: entry.modelData.title
                        font.pixelSize: KelvoraTheme.textBody
                        color: KelvoraTheme.ink
                        elide: Text.ElideRight
                    }
                    DataText {
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: entry.modelData.subtitle
                        font.pixelSize: KelvoraTheme.textSmall
                        color: KelvoraTheme.muted
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        footer: ColumnLayout {
            x: list.pad.left
            width: list.contentW
            spacing: 10
            BusyButton {
                objectName: "addList"
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: screen.hasPreview
                iconName: "group_add"
                text: AppState.t("add_n", { n: screen.ready })
                busy: screen.busy
                enabled: screen.canAdd
                onClicked: screen.add()
            }
            ProgressBar {
                objectName: "pasteProgress"
                Layout.fillWidth: true
                visible: screen.busy
                indeterminate: true
            }
        }
    }
}
