import QtQuick
import QtQuick.Window
import Kelvora

// The hall's window (Presenter): on the projector, full screen and frameless when the computer has a
// second screen, else a normal window the chair can move there. It draws `presenter.board` in the
// presenter's own language, large enough to read across a hall; B blanks it, Escape closes it.
Window {
    id: hall
    objectName: "PresenterWindow"
    title: "Kelvora · " + presenter.t("t_live")
    color: "#10102A"
    minimumWidth: 480
    minimumHeight: 270
    width: 1280
    height: 720

    // Set by whoever opens it (PresenterControl).
    property alias kind: presenter.kind
    property alias itemId: presenter.itemId
    property alias source: presenter.source
    readonly property alias presenter: presenter
    // One unit of the 1920 x 1080 design, whatever the screen.
    readonly property real u: Math.max(0.25, Math.min(width / 1920, height / 1080))

    Presenter { id: presenter }

    // The hall's keys, for whoever has this window's keyboard (nothing in it takes the focus).
    Item {
        objectName: "hallKeys"
        focus: true
        Keys.onEscapePressed: hall.close()
        Keys.onPressed: event => {
            if (event.key === Qt.Key_B && event.modifiers === Qt.NoModifier) {
                presenter.blank = !presenter.blank
                event.accepted = true
            }
        }
    }

    // Made anew when the hall's language changes, so that every text follows.
    Loader {
        id: body
        anchors.fill: parent
        property string builtLang: presenter.lang
        onBuiltLangChanged: {
            active = false
            active = true
        }
        sourceComponent: presenter.kind === "meeting" ? meetingBoard : resultsBoard
    }

    Component {
        id: meetingBoard
        PresenterMeetingBoard {
            objectName: "meetingBoard"
            presenter: hall.presenter
            u: hall.u
        }
    }
    Component {
        id: resultsBoard
        PresenterResultsBoard {
            objectName: "resultsBoard"
            presenter: hall.presenter
            u: hall.u
        }
    }

    Rectangle {
        objectName: "blank"
        anchors.fill: parent
        color: "black"
        visible: presenter.blank
    }
}
