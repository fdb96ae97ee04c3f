import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The five-tab shell: a bottom bar below 980 wide, a side bar from 980 on. The five tab stacks are made
// once and moved between the two layouts, so that crossing the width keeps every screen and every page
// opened on a tab as it was: nothing is loaded again, and what the person typed stays. A tab's first
// screen is made when the tab is first shown and kept from then on, so that a start makes (and loads)
// only the screen in sight. In the narrow layout the selected tab's stack covers the bar while it holds
// pages; in the wide one it sits beside the side bar.
Item {
    id: view
    required property Shell shell
    readonly property bool wide: width >= 980
    readonly property Item currentStack: stacks.item ? stacks.item.stack(shell.current) : null
    // The stack above the tabs (see routes.h): shown over both layouts while it holds a page.
    readonly property Item aboveShell: above
    readonly property Item visibleStack: above.depth > 1 ? above : currentStack

    // The tab's stack with its first screen made (a link can open a page on a tab not yet shown).
    function stackOf(tab) { return stacks.item ? stacks.item.madeStack(tab) : null }
    function back() {
        const stack = visibleStack
        if (!stack || stack.depth <= 1)
            return
        const page = stack.currentItem
        if (page && typeof page.goBack === "function")
            page.goBack()
        else
            stack.pop()
    }
    function visiblePage() { return visibleStack ? visibleStack.currentItem : null }

    // Puts the tab stacks into the content area of the layout shown; the keyboard focus stays where it
    // was (moving an item to another parent takes the focus away from what it holds).
    function placeStacks() {
        const focused = Window.activeFocusItem
        let inside = false
        for (let p = focused; p && !inside; p = p.parent)
            inside = p === stacks
        stacks.parent = wide ? wideLayout.contentArea : narrowLayout.contentArea
        if (inside && focused.visible)
            focused.forceActiveFocus()
    }
    onWideChanged: placeStacks()
    Component.onCompleted: {
        placeStacks()
        // A link given at start waits for the interface: the tab stacks are there once this has settled.
        Qt.callLater(view.shell.takeLink)
    }

    // A link's award page goes on the awards tab; with a nominee's code, that nominee's vote sheet opens
    // over it once the award has loaded, when the award takes votes now and has such a nominee. A link
    // replaces what the one before it opened: its vote sheet closes, and the tab goes back to its first
    // page, or to the award's page when that already shows this award.
    function openAward(awardId, nominee) {
        const stack = stackOf(1)
        if (!stack)
            return
        shell.current = 1
        forgetWaitingVote()
        shell.closePopups(stack)
        const shown = stack.depth > 1 ? stack.get(1) : null
        let page = null
        if (shown && shown.objectName === "AwardScreenPage" && shown.awardId === awardId) {
            stack.pop(shown, StackView.Immediate)
            page = shown
        } else {
            stack.pop(null, StackView.Immediate)
            page = Navigation.open(stack.currentItem, "award", { awardId: awardId })
        }
        if (page && nominee.length > 0)
            voteWhenLoaded(page, nominee)
    }
    function voteWhenLoaded(page, nominee) {
        const loader = page.screen.loader
        const vote = () => {
            if (!loader.hasResult)
                return false
            const award = loader.result
            const found = shell.nomineeIn(award, nominee)
            if (found.nominee && page.screen.canVote(award))
                page.openVoteSheet(award, found.category, found.nominee)
            return true
        }
        if (vote())
            return
        const whenChanged = () => {
            if (vote())
                forgetWaitingVote()
        }
        loader.changed.connect(whenChanged)
        waitingVote = { loader: loader, handler: whenChanged }
    }
    // The nominee of the last link, while its award loads; a later link drops it.
    property var waitingVote: null
    function forgetWaitingVote() {
        if (waitingVote && waitingVote.loader)
            waitingVote.loader.changed.disconnect(waitingVote.handler)
        waitingVote = null
    }
    // A room's link: the vote tab's code box looks the code up (an award's page, a members' election's
    // log-in prompt, or the voter's own election).
    function openRoom(code) {
        const stack = stackOf(2)
        if (!stack)
            return
        shell.current = 2
        shell.closePopups(stack)
        stack.pop(null, StackView.Immediate)
        const votePage = stack.get(0)
        votePage.screen.code = code
        votePage.screen.find()
    }

    TabPages { id: pages; shell: view.shell }

    NarrowShell {
        id: narrowLayout
        anchors.fill: parent
        visible: !view.wide
        shell: view.shell
        covered: !view.wide && view.currentStack !== null && view.currentStack.depth > 1
    }
    WideShell {
        id: wideLayout
        anchors.fill: parent
        visible: view.wide
        shell: view.shell
    }

    Loader {
        id: stacks
        anchors.fill: parent
        // Another account (log in, log out, an account choice) starts every tab of the wide layout over
        // at its first screen; the narrow layout keeps its tab screens and only the own tab follows the
        // account. A language change makes the whole interface anew (Main.qml), this shell included, so
        // it is left to that.
        property string account: view.shell.ownKey
        onAccountChanged: {
            if (!view.wide)
                return
            active = false
            active = true
        }
        sourceComponent: StackLayout {
            currentIndex: view.shell.current
            function stack(tab) { return tabStacks.itemAt(tab) }
            function madeStack(tab) {
                const made = stack(tab)
                if (made)
                    made.makeFirst()
                return made
            }
            Repeater {
                id: tabStacks
                model: 5
                delegate: NavStack {
                    required property int index
                    objectName: "tabStack" + index
                    readonly property bool selected: view.shell.current === index
                    function makeFirst() {
                        if (depth === 0)
                            push(pages.screens[index], {}, StackView.Immediate)
                    }
                    onSelectedChanged: if (selected) makeFirst()
                    Component.onCompleted: if (selected) makeFirst()
                }
            }
        }
    }

    // Pages above the shell, over everything; its first item is an empty stand-in, so that a page on it
    // closes as on any stack. When the last of them closes, what lies below may be out of date (the
    // wizard made a room and signed in): pages the tabs opened under another account (a log-in page in
    // the narrow layout, which keeps its stacks) close, and the page shown loads again.
    NavStack {
        id: above
        objectName: "aboveShell"
        anchors.fill: parent
        visible: depth > 1
        initialItem: Item {}
        // Whether it holds pages, and the account they were opened under.
        property bool holding: false
        property string openedUnder
        onDepthChanged: {
            if (depth > 1 && !holding) {
                holding = true
                openedUnder = view.shell.ownKey
            } else if (depth <= 1 && holding) {
                holding = false
                if (openedUnder !== view.shell.ownKey)
                    view.toFirstPages()
                Qt.callLater(view.reloadBelow)
            }
        }
    }
    function toFirstPages() {
        for (let tab = 0; tab < 5; ++tab) {
            const stack = stacks.item ? stacks.item.stack(tab) : null
            if (stack && stack.depth > 1)
                stack.pop(null, StackView.Immediate)
        }
    }
    function reloadBelow() {
        const frame = frameIn(currentStack ? currentStack.currentItem : null)
        if (frame)
            frame.reload()
    }
    function frameIn(item) {
        if (!item)
            return null
        if (item.isLoadFrame === true)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = frameIn(item.children[i])
            if (found)
                return found
        }
        return null
    }

    Connections {
        target: view.shell
        function onBackToFirst(tab) {
            const stack = view.stackOf(tab)
            if (stack && stack.depth > 1)
                stack.pop(null)
        }
        function onLinkWaiting() { view.shell.takeLink() }
        function onAwardAsked(awardId, nominee) { view.openAward(awardId, nominee) }
        function onRoomAsked(code) { view.openRoom(code) }
    }
}
