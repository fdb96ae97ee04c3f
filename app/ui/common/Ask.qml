pragma Singleton
import QtQuick

// The dialogs of the organizer screens. Each opens over the window of `from` (an item of the asking
// page), answers once through `done` and is gone after it closes; it goes with its page, answering "no".
// Each returns the dialog it opened. (Nothing of the program is imported here: two singletons of the
// module that both import it make a cycle that Qt 6.4 refuses.)
QtObject {
    // True only when the confirming button was pressed. `options`: danger (a red confirming button;
    // true unless said), ok (its label; "Delete" unless said), cancel (the safe answer's label) and quiet
    // (the confirming answer is the text button, the safe one filled).
    function confirmAction(from, title, text, done, options) {
        const o = options || {}
        const properties = { heading: title, text: text, danger: o.danger === undefined ? true : o.danger,
                             quietConfirm: o.quiet === true }
        if (o.ok !== undefined)
            properties.confirmText = o.ok
        if (o.cancel !== undefined)
            properties.cancelText = o.cancel
        return show(from, "ConfirmDialog.qml", properties, dialog => {
            dialog.confirmed.connect(() => done(true))
            dialog.refused.connect(() => done(false))
        })
    }

    // The typed text without the spaces around it (possibly ""), or null when the user did not save.
    // `options`: hint, initial.
    function askText(from, title, done, options) {
        const o = options || {}
        return show(from, "AskTextDialog.qml", { heading: title, hint: o.hint || "", initial: o.initial || "" },
                    dialog => dialog.answered.connect(text => done(text)))
    }

    // Whole numbers typed side by side, as texts in the order of `options.labels` (an emptied field is
    // "0"), or null when the user did not confirm. `options`: labels, subject, line, note, ok, maxDigits.
    function askCounts(from, title, done, options) {
        const o = options || {}
        const properties = { heading: title, labels: o.labels || [], subject: o.subject || "",
                             line: o.line || "", note: o.note || "" }
        if (o.ok !== undefined)
            properties.okText = o.ok
        if (o.maxDigits !== undefined)
            properties.maxDigits = o.maxDigits
        return show(from, "AskCountsDialog.qml", properties,
                    dialog => dialog.answered.connect(counts => done(counts)))
    }

    // A local date and time (seconds zero), or null when either step was cancelled. Without a start it
    // begins at the next whole hour.
    function pickDateTime(from, start, done) {
        return show(from, "DateTimePicker.qml", { start: start === undefined ? null : start },
                    dialog => dialog.answered.connect(moment => done(moment)))
    }

    // The dialogs are loaded by their file when first asked for: a singleton of the module that named
    // the module's types in its own body would depend on them while they depend on it.
    function show(from, file, properties, connect) {
        const component = Qt.createComponent(Qt.resolvedUrl(file))
        const dialog = component.status === Component.Ready ? component.createObject(from, properties) : null
        if (!dialog) {
            console.warn("The dialog could not be made:", component.errorString())
            return null
        }
        connect(dialog)
        // Bound to the dialog itself: a dialog that goes with its page closes as it goes, and must not be
        // destroyed a second time.
        dialog.closed.connect(dialog, dialog.destroy)
        dialog.open()
        return dialog
    }
}
