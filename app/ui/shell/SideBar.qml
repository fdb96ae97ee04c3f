import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The wide layout's side bar: the mark and name, one row per tab, and at the foot the signed-in name and
// the service's host.
Rectangle {
    id: side
    objectName: "sideBar"
    required property Shell shell

    gradient: Gradient {
        GradientStop { position: 0; color: KelvoraTheme.brandDeep }
        GradientStop { position: 1; color: KelvoraTheme.brand }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        anchors.topMargin: 24
        spacing: 6

        RowLayout {
            Layout.bottomMargin: 22
            Layout.leftMargin: 4
            spacing: 12
            Rectangle {
                implicitWidth: 42
                implicitHeight: 42
                radius: 12
                color: "white"
                Image {
                    anchors.fill: parent
                    anchors.margins: 6
                    source: "qrc:/assets/img/mark.png"
                    sourceSize.width: 60
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                }
            }
            DataText {
                text: "Kelvora"
                color: "white"
                font.pixelSize: KelvoraTheme.textDisplay
                font.weight: Font.Bold
            }
        }

        Repeater {
            model: side.shell.wideTabs
            delegate: AbstractButton {
                id: row
                required property int index
                required property var modelData
                readonly property bool selected: side.shell.current === index
                Layout.fillWidth: true
                implicitHeight: 50
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.label
                Accessible.selected: selected
                // Qt gives a screen reader's press action to the Accessible attached object (made by the role
                // and name above), which takes it and goes no further: without this handler the row would
                // ignore it. Enter presses it as Space does.
                Accessible.onPressAction: row.clicked()
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        event.accepted = true
                        row.clicked()
                    }
                }
                onClicked: side.shell.sideBarTapped(index)

                background: Rectangle {
                    radius: 14
                    color: row.selected ? "white" : row.hovered ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
                    border.width: row.visualFocus && !row.selected ? 2 : 0
                    border.color: "white"
                    // The selected row is white already: its ring stands apart from it, white on the bar's
                    // brand colour (a ring on its own edge would melt into the bar).
                    Rectangle {
                        objectName: "selectedFocusRing"
                        visible: row.visualFocus && row.selected
                        anchors.fill: parent
                        anchors.margins: -4
                        radius: 18
                        color: "transparent"
                        border.width: 2
                        border.color: "white"
                    }
                }
                contentItem: RowLayout {
                    spacing: 14
                    Icon {
                        Layout.leftMargin: 14
                        name: row.modelData.icon
                        color: row.selected ? KelvoraTheme.brandDeep : "white"
                    }
                    DataText {
                        Layout.fillWidth: true
                        text: row.modelData.label
                        color: row.selected ? KelvoraTheme.brandDeep : "white"
                        font.pixelSize: KelvoraTheme.textLead
                        font.weight: row.selected ? Font.Bold : Font.Medium
                        elide: Text.ElideRight
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }

        RowLayout {
            visible: side.shell.accountName.length > 0
            Layout.leftMargin: 4
            spacing: 8
            Icon {
                name: "account_circle"
                size: 22
                color: "white"
            }
            DataText {
                Layout.fillWidth: true
                text: side.shell.accountName
                color: "white"
                font.pixelSize: KelvoraTheme.textBody
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        DataText {
            Layout.leftMargin: 4
            Layout.fillWidth: true
            text: side.shell.siteHost
            color: Qt.rgba(1, 1, 1, 0.8)
            font.pixelSize: KelvoraTheme.textCaption
            elide: Text.ElideRight
        }
    }
}
