import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import Kelvora

// The home tab: the banner and what is open for voting now across the service.
ScreenPage {
    id: page
    objectName: "homePage"
    // Read again whenever the page's size or place changes (the shell moves pages between layouts).
    readonly property bool wide: { page.width; page.parent; Window.width; return Kit.isWide(page) }

    title: wide ? AppState.t("home") : ""

    HomeScreen { id: screen }

    // The narrow title bar: the program's mark and its name in the brand gradient.
    BrandTitle {
        parent: page.header
        anchors.left: parent.left
        // Beside the back button when the page is not the first of its stack.
        anchors.leftMargin: page.StackView.index > 0 ? 52 : 16
        anchors.verticalCenter: parent.verticalCenter
        visible: !page.wide
    }

    LoadFrame {
        id: frame
        anchors.fill: parent
        loader: screen.loader
        content: Component {
            Item {
                id: body
                readonly property var pad: Kit.pagePad(width, page.wide ? { left: 28, top: 16, right: 28, bottom: 60 }
                                                                         : { left: 16, top: 4, right: 16, bottom: 60 },
                                                       1200)
                implicitHeight: column.implicitHeight + pad.top + pad.bottom

                ColumnLayout {
                    id: column
                    x: body.pad.left
                    y: body.pad.top
                    width: body.width - body.pad.left - body.pad.right
                    spacing: 0

                    Hero {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        wide: page.wide
                    }
                    SectionTitle {
                        Layout.fillWidth: true
                        title: AppState.t("voting_now")
                        icon: "how_to_vote"
                    }
                    DataText {
                        objectName: "nothingOpen"
                        Layout.fillWidth: true
                        Layout.topMargin: 12
                        Layout.bottomMargin: 12
                        visible: screen.items.length === 0
                        text: AppState.t("nothing_open")
                        wrapMode: Text.Wrap
                        font.family: KelvoraTheme.font
                        font.pixelSize: KelvoraTheme.textBody
                        color: KelvoraTheme.muted
                    }
                    CardGrid {
                        objectName: "liveCards"
                        Layout.fillWidth: true
                        Layout.preferredHeight: implicitHeight
                        minTileWidth: 360
                        gap: 10
                        Repeater {
                            model: screen.items
                            delegate: LiveCard {
                                required property var modelData
                                item: modelData
                            }
                        }
                    }
                    DataText {
                        Layout.fillWidth: true
                        Layout.topMargin: 28
                        text: AppState.t("powered_by")
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.family: KelvoraTheme.font
                        font.pixelSize: KelvoraTheme.textCaption
                        color: KelvoraTheme.muted
                    }
                }
            }
        }
    }
}
