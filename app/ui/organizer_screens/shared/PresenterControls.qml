import QtQuick
import QtQuick.Layouts
import Kelvora

// On the chair's page while the hall's window is open: what the hall sees, its language, blanking it and
// closing it.
Card {
    id: bar
    required property PresenterControl control
    visible: control.active
    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 20

    RowLayout {
        id: row
        x: 16
        y: 10
        width: parent.width - 32
        spacing: 12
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
        SegmentedChoice {
            objectName: "hallLang"
            implicitWidth: 220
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
        TextButton {
            objectName: "closeHall"
            iconName: "close"
            text: AppState.t("tv_stop")
            onClicked: bar.control.stop()
        }
    }
}
