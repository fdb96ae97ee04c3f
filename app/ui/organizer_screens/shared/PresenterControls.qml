import QtQuick
import QtQuick.Layouts
import Kelvora

// On the chair's page while the hall's window is open: what the hall sees, closing it, its language and
// blanking it. Two rows, so that it fits a narrow window above the page's floating button.
Card {
    id: bar
    required property PresenterControl control
    visible: control.active
    implicitWidth: 420
    implicitHeight: column.implicitHeight + 20

    ColumnLayout {
        id: column
        x: 14
        y: 10
        width: parent.width - 28
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Icon {
                name: bar.control.blank ? "cast" : "cast_connected"
                color: bar.control.blank ? KelvoraTheme.muted : KelvoraTheme.success
            }
            DataText {
                objectName: "presentingState"
                Layout.fillWidth: true
                text: AppState.t(bar.control.blank ? "tv_blanked" : "tv_presenting")
                font.pixelSize: KelvoraTheme.textBody
                font.weight: Font.DemiBold
                color: KelvoraTheme.ink
                elide: Text.ElideRight
            }
            TextButton {
                objectName: "closeHall"
                iconName: "close"
                text: AppState.t("tv_stop")
                onClicked: bar.control.stop()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            SegmentedChoice {
                objectName: "hallLang"
                Layout.fillWidth: true
                implicitHeight: 40
                Accessible.name: AppState.t("tv_hall_lang")
                options: [{ value: "sw", label: "Kiswahili" }, { value: "en", label: "English" }]
                value: bar.control.lang
                onChosen: code => bar.control.setLang(code)
            }
            TonalButton {
                objectName: "blankHall"
                implicitHeight: 40
                text: AppState.t(bar.control.blank ? "tv_unblank" : "tv_blank")
                onClicked: bar.control.toggleBlank()
            }
        }
    }
}
