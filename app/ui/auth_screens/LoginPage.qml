import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The login of everybody: phone number or e-mail and password, the account choice when the identifier
// has several accounts, and the ways to the site's password reset, joining an election and creating a room.
// Closes with `closed(true)` once logged in; the back action closes it with `closed(false)`.
ScreenPage {
    id: page
    objectName: "loginPage"
    property bool result: false
    signal closed(bool result)

    title: AppState.t("login")
    raised: !flick.atYBeginning

    StackView.onRemoved: closed(result)
    // The keyboard starts in the first field once the page is in place (a return from the account choice
    // leaves it where it was).
    property bool firstShown: true
    StackView.onActivated: {
        if (firstShown) {
            firstShown = false
            identifier.field.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    function close(ok) {
        result = ok
        const view = StackView.view
        if (view && StackView.index > 0)
            view.pop(view.get(StackView.index - 1))
    }

    LoginScreen {
        id: screen
        onLoggedIn: page.close(true)
        onChoiceNeeded: choices => {
            const choice = Navigation.open(page, "chooseAccount", { choices: choices })
            if (!choice) {
                screen.choiceClosed(false)
                return
            }
            choice.closed.connect(chosen => { if (screen) screen.choiceClosed(chosen) })
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + pad.top + pad.bottom
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        readonly property var pad: Kit.pagePad(width, { left: 20, top: 10, right: 20, bottom: 30 }, 520)

        ColumnLayout {
            id: column
            x: flick.pad.left
            y: flick.pad.top
            width: flick.width - flick.pad.left - flick.pad.right
            spacing: 0

            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: 110
                Layout.preferredWidth: 110
                source: "qrc:/assets/img/icons/256.png"
                sourceSize.height: 220
                fillMode: Image.PreserveAspectFit
                smooth: true
                Accessible.ignored: true
            }
            DataText {
                Layout.fillWidth: true
                Layout.topMargin: 16
                text: AppState.t("login_title")
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.family: KelvoraTheme.font
                font.pixelSize: KelvoraTheme.textHero
                font.weight: Font.ExtraBold
                color: KelvoraTheme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            DataText {
                Layout.fillWidth: true
                Layout.topMargin: 6
                text: AppState.t("login_sub")
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.family: KelvoraTheme.font
                font.pixelSize: KelvoraTheme.textBody
                lineHeight: 1.2
                color: KelvoraTheme.muted
            }

            AuthField {
                id: identifier
                objectName: "identifierField"
                Layout.fillWidth: true
                Layout.topMargin: 24
                label: AppState.t("phone_or_email")
                iconName: "person"
                fieldName: "identifier"
                text: screen.identifier
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onTextEdited: screen.identifier = text
                onAccepted: password.field.forceActiveFocus()
            }

            AuthField {
                id: password
                objectName: "passwordField"
                Layout.fillWidth: true
                Layout.topMargin: 14
                label: AppState.t("password")
                iconName: "lock"
                fieldName: "password"
                text: screen.password
                echoMode: screen.passwordHidden ? TextInput.Password : TextInput.Normal
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onTextEdited: screen.password = text
                // Enter logs in, unless a login is already under way.
                onAccepted: screen.submit()

                IconButton {
                    objectName: "eye"
                    checkable: true
                    checked: !screen.passwordHidden
                    text: AppState.t("show_password")
                    iconName: screen.passwordHidden ? "visibility" : "visibility_off"
                    iconColor: KelvoraTheme.muted
                    Accessible.role: Accessible.CheckBox
                    Accessible.checkable: true
                    Accessible.checked: checked
                    Accessible.onToggleAction: clicked()
                    onClicked: screen.togglePasswordHidden()
                }
            }

            Rectangle {
                objectName: "loginError"
                Layout.fillWidth: true
                Layout.topMargin: 14
                visible: screen.error.length > 0
                implicitHeight: errorText.implicitHeight + 24
                radius: 12
                color: KelvoraTheme.alpha(KelvoraTheme.error, 0.1)
                Accessible.role: Accessible.AlertMessage
                Accessible.name: screen.error
                DataText {
                    id: errorText
                    anchors.fill: parent
                    anchors.margins: 12
                    text: screen.error
                    wrapMode: Text.Wrap
                    font.family: KelvoraTheme.font
                    font.pixelSize: KelvoraTheme.textBody
                    color: "#B02A2A"
                }
            }

            FilledButton {
                id: submit
                objectName: "loginButton"
                Layout.fillWidth: true
                Layout.topMargin: 20
                text: AppState.t("login")
                enabled: !screen.busy
                Keys.onReturnPressed: screen.submit()
                Keys.onEnterPressed: screen.submit()
                onClicked: screen.submit()
                contentItem: Item {
                    implicitHeight: label.implicitHeight
                    DataText {
                        id: label
                        anchors.fill: parent
                        visible: !screen.busy
                        text: submit.text
                        font: submit.font
                        color: "white"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                    BusyIndicator {
                        objectName: "loginSpinner"
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        visible: screen.busy
                        running: screen.busy
                        // The button is disabled meanwhile, and so is the spinner's palette group.
                        palette.dark: "white"
                        palette.disabled.dark: "white"
                    }
                }
            }

            TextButton {
                objectName: "forgotPassword"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 6
                text: AppState.t("forgot_password")
                onClicked: Kit.openSite("forgot_password")
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 14
                Layout.bottomMargin: 18
                implicitHeight: 1
                color: KelvoraTheme.fieldBorder
            }

            OutlinedButton {
                objectName: "joinElection"
                Layout.fillWidth: true
                text: AppState.t("join_election")
                iconName: "group"
                onClicked: Kit.openSite("join")
            }
            OutlinedButton {
                objectName: "createRoom"
                Layout.fillWidth: true
                Layout.topMargin: 12
                text: AppState.t("create_room")
                iconName: "add"
                onClicked: Navigation.open(page, "createRoom")
            }
        }
    }
}
