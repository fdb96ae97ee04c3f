import QtQuick
import Kelvora

// The own tab of a super administrator, whose work is done on the website.
ScreenPage {
    id: page
    objectName: "superAdminPage"
    title: AppState.t("dashboard")

    Message {
        anchors.fill: parent
        icon: "admin_panel_settings"
        text: AppState.t("sadmin_note")
        actionLabel: AppState.t("open_website")
        onAction: Kit.openLoggedIn(page, "sadmin/dashboard")
    }
}
