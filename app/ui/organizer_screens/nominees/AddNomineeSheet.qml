import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// Adding a nominee: the photo, first and last name, the code (proposed by the service), the phone, the
// categories to list them under (at least one), and whether they get an SMS. While the post runs the
// sheet stays open and its button spins; it closes when the nominee was added and shows a refusal inside.
BottomSheet {
    id: sheet
    required property NomineesScreen screen
    // Category ids in the order they were ticked.
    property var ticked: []

    objectName: "addNomineeSheet"
    busy: screen.busy
    maxHeightRatio: 0.92

    function prepare() {
        screen.resetSheet()
        first.text = ""
        last.text = ""
        code.text = screen.nextCode
        phone.text = ""
        sms.checked = true
        ticked = screen.initialCategories.slice()
    }
    function toggle(id) {
        const i = ticked.indexOf(id)
        ticked = i < 0 ? ticked.concat([id]) : ticked.filter(t => t !== id)
    }
    function submit() {
        if (screen.busy)
            return
        screen.add({ firstName: first.text, lastName: last.text, code: code.text, phone: phone.text,
                     categories: ticked, sms: sms.checked })
    }

    onAboutToShow: prepare()
    onOpened: first.forceActiveFocus()
    Connections {
        target: sheet.screen
        function onAdded() { sheet.close() }
    }

    contentItem: Flickable {
        id: scroller
        implicitHeight: form.implicitHeight
        contentHeight: form.implicitHeight
        contentWidth: width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            width: scroller.width
            spacing: 12
            DataText {
                Layout.fillWidth: true
                text: AppState.t("add_nominee")
                font.pixelSize: KelvoraTheme.titleSize
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            ButtonBase {
                id: photoTarget
                objectName: "sheetPhoto"
                Layout.alignment: Qt.AlignHCenter
                text: sheet.screen.sheetPhoto ? AppState.t("photo_change") : AppState.t("photo_add")
                enabled: !sheet.screen.busy
                onClicked: photoSource.ask("")
                contentItem: ColumnLayout {
                    spacing: 6
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 80
                        implicitHeight: 80
                        radius: 40
                        color: KelvoraTheme.brandTint
                        clip: true
                        border.width: photoTarget.visualFocus ? 2 : 0
                        border.color: KelvoraTheme.brand
                        Image {
                            objectName: "sheetPhotoImage"
                            anchors.fill: parent
                            anchors.margins: 2
                            visible: sheet.screen.sheetPhoto !== ""
                            source: sheet.screen.sheetPhoto ? "file://" + sheet.screen.sheetPhoto : ""
                            fillMode: Image.PreserveAspectCrop
                            sourceSize.width: 160
                            asynchronous: true
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: sheet.screen.sheetPhoto === ""
                            name: "add_a_photo"
                            size: 32
                            color: KelvoraTheme.brand
                        }
                    }
                    DataText {
                        Layout.alignment: Qt.AlignHCenter
                        text: photoTarget.text
                        font.pixelSize: KelvoraTheme.textSmall
                        color: KelvoraTheme.brand
                    }
                }
                background: Item {}
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                InputField {
                    id: first
                    objectName: "firstName"
                    Layout.fillWidth: true
                    placeholderText: AppState.t("first_name")
                    inputMethodHints: Qt.ImhNoPredictiveText
                }
                InputField {
                    id: last
                    objectName: "lastName"
                    Layout.fillWidth: true
                    placeholderText: AppState.t("last_name")
                    inputMethodHints: Qt.ImhNoPredictiveText
                }
            }
            InputField {
                id: code
                objectName: "nomineeCode"
                Layout.fillWidth: true
                leftPadding: 44
                placeholderText: AppState.t("nominee_code")
                inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                onTextEdited: {
                    const at = cursorPosition
                    text = text.toUpperCase()
                    cursorPosition = at
                }
                Icon { x: 14; anchors.verticalCenter: parent.verticalCenter; name: "sell"; size: 20; color: KelvoraTheme.muted }
            }
            InputField {
                id: phone
                objectName: "nomineePhone"
                Layout.fillWidth: true
                leftPadding: 44
                placeholderText: AppState.t("phone_optional") + " · " + AppState.t("phone_hint")
                Accessible.name: AppState.t("phone_optional")
                inputMethodHints: Qt.ImhDialableCharactersOnly
                Icon { x: 14; anchors.verticalCenter: parent.verticalCenter; name: "phone"; size: 20; color: KelvoraTheme.muted }
            }
            DataText {
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: AppState.t("categories")
                font.pixelSize: KelvoraTheme.textBody
                font.weight: Font.DemiBold
                color: KelvoraTheme.ink
            }
            Flow {
                objectName: "sheetCategories"
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: sheet.screen.categories
                    FilterChip {
                        required property var modelData
                        objectName: "category_" + modelData.id
                        text: modelData.name
                        selected: sheet.ticked.indexOf(modelData.id) >= 0
                        onClicked: sheet.toggle(modelData.id)
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    DataText {
                        Layout.fillWidth: true
                        text: AppState.t("sms_nominee")
                        font.pixelSize: KelvoraTheme.textBody
                        color: KelvoraTheme.ink
                        wrapMode: Text.Wrap
                    }
                    DataText {
                        Layout.fillWidth: true
                        text: AppState.t("sms_nominee_note")
                        font.pixelSize: KelvoraTheme.textSmall
                        color: KelvoraTheme.muted
                        wrapMode: Text.Wrap
                    }
                }
                Switch {
                    id: sms
                    objectName: "smsSwitch"
                    checked: true
                    palette.highlight: KelvoraTheme.brand
                    Accessible.name: AppState.t("sms_nominee")
                    Accessible.onPressAction: toggle()
                    Accessible.onToggleAction: toggle()
                }
            }
            SheetError {
                objectName: "sheetError"
                Layout.fillWidth: true
                text: sheet.screen.sheetError
            }
            BusyButton {
                objectName: "addNomineeButton"
                Layout.fillWidth: true
                iconName: "person_add"
                text: AppState.t("add_nominee")
                busy: sheet.screen.busy
                enabled: !sheet.screen.busy
                onClicked: sheet.submit()
            }
        }
    }

    PhotoSourceSheet {
        id: photoSource
        screen: sheet.screen
    }
}
