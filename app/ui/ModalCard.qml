import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Corvanta.App

// What every modal dialog shares: a white rounded card centred over the dimmed window, taking
// keys and presses the same way (see DialogInput). A dismissible dialog closes on Escape or a
// click outside, as a dismissal; the others only through their own buttons.
Popup {
    id: card
    property real cornerRadius: Theme.radiusControl
    property bool dismissible: true
    // The button Return presses when nothing in the dialog has the keyboard focus: a message
    // dialog's one button, never a destructive action's.
    property Item defaultButton: null
    // The request a state object asked for this dialog with (see Dialogs.open): answered once
    // the dialog has closed, with `answer` unless a button answered first. Its asker may withdraw
    // it, which closes the dialog as a dismissal.
    property DialogRequest request
    property var answer
    // Made for one showing (with createObject): goes once closed, so that several stack like
    // separate dialogs.
    property bool destroyOnClose: false

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    closePolicy: dismissible ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.NoAutoClose
    padding: 0

    T.Overlay.modal: Rectangle { color: Theme.barrier }

    background: Rectangle {
        color: Theme.surface
        radius: card.cornerRadius
    }

    readonly property DialogInput dialogInput: DialogInput {
        dialog: card
        defaultButton: card.defaultButton
    }

    Connections {
        target: card.request
        function onWithdrawn() { card.close() }
    }

    onClosed: {
        if (request)
            request.answer(answer)
        if (destroyOnClose)
            card.destroy()
    }
}
