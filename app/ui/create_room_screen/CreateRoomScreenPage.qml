import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// The create-room wizard (CreateRoomScreen): the kind of room, the details, the SMS code, the ready page.
// It opens above the shell, so the login it makes before its ready page (which starts the tab stacks
// over) leaves it in place. Its way out hands over to the organizer's own tab.
ScreenPage {
    id: page
    objectName: "CreateRoomScreenPage"
    title: AppState.t("create_room")
    readonly property alias screen: wizard
    backShown: StackView.index > 0 && wizard.step < 3
    backAction: page.leave
    trailing: wizard.step === 3 ? closeAction : null

    CreateRoomScreen { id: wizard }

    // Going back: a step back, a question on the code step, or the wizard closes (the ready page closes
    // without switching tabs).
    function leave() {
        const how = wizard.leave()
        if (how === "close")
            close()
        else if (how === "ask")
            return Ask.confirmAction(page, "", AppState.t("cr_leave_q"), leaving => { if (leaving) page.close() },
                                     { danger: false, quiet: true, ok: AppState.t("cr_leave"),
                                       cancel: AppState.t("cr_stay") })
        return null
    }
    function close() {
        const view = StackView.view
        if (view && StackView.index > 0)
            view.pop(view.get(StackView.index - 1))
    }
    // Every page above the first of the wizard's stack closes (the wizard too), the organizer's tab is
    // asked for, and with positions the positions (or categories) open on that stack.
    function finish(withPositions) {
        const view = StackView.view
        wizard.finish()
        if (!view)
            return null
        view.pop(null)
        return withPositions ? Navigation.open(view.currentItem, "positions", {}) : null
    }
    // The focus leaves the fields before a request, as a form that is sent.
    function run(action) {
        page.forceActiveFocus()
        action()
    }

    Component {
        id: closeAction
        TitleAction {
            objectName: "closeWizard"
            label: AppState.t("cr_close")
            iconName: "close"
            onClicked: page.finish(false)
        }
    }

    Item {
        anchors.fill: parent
        CreateRoomKindStep {
            anchors.fill: parent
            screen: wizard
        }
        CreateRoomDetailsStep {
            anchors.fill: parent
            screen: wizard
            onSubmitted: page.run(() => wizard.submit())
        }
        CreateRoomCodeStep {
            anchors.fill: parent
            screen: wizard
            onVerifyAsked: page.run(() => wizard.verify())
            onResendAsked: page.run(() => wizard.resend())
        }
        CreateRoomReadyStep {
            anchors.fill: parent
            screen: wizard
            onFinished: withPositions => page.finish(withPositions)
        }
    }
}
