import QtQuick
import QtQuick.Window
import Kelvora

// The chair's hold on the hall's window: `present()` opens it (or brings it back), on the projector
// when there is one; it goes with the page that holds this (a closed meeting page closes the hall's
// window too). Set `kind` and `source` (a meeting) or `itemId` (an award, a decision) first.
Item {
    id: control
    property string kind
    property string itemId
    property QtObject source: null
    property PresenterWindow hall: null
    readonly property bool active: hall !== null
    readonly property bool blank: hall !== null && hall.presenter.blank
    readonly property string lang: hall !== null ? hall.presenter.lang : AppState.lang
    // Where it went: true when full screen on another screen.
    property bool fullScreen: false

    function present() {
        const chair = control.Window.window
        if (!hall)
            hall = hallComponent.createObject(control, { kind: control.kind, itemId: control.itemId,
                                                         source: control.source })
        fullScreen = hall.presenter.show(hall, chair)
        // The chair goes on working in their own window.
        if (chair)
            chair.requestActivate()
        return hall
    }
    function toggleBlank() {
        if (hall)
            hall.presenter.blank = !hall.presenter.blank
    }
    function setLang(code) {
        if (hall)
            hall.presenter.lang = code
    }
    function stop() {
        if (hall)
            hall.close()
    }

    Component {
        id: hallComponent
        PresenterWindow {
            id: window
            onClosing: {
                control.hall = null
                window.destroy()
            }
        }
    }
}
