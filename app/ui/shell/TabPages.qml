import QtQuick
import Kelvora

// The first screen of each of the five tabs, by index.
QtObject {
    id: pages
    required property Shell shell

    readonly property list<Component> screens: [
        Component { HomePage {} },
        Component { AwardsScreenPage {} },
        Component { VoteScreenPage {} },
        Component { OwnTab { shell: pages.shell } },
        Component { AccountPage {} }
    ]
}
