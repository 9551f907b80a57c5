import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Corvanta.App

// What every modal dialog shares: a white rounded card centred over the dimmed window; Escape
// or a click outside closes it.
Popup {
    id: card
    property real cornerRadius: Theme.radiusControl
    // The request a state object asked for this dialog with (see Dialogs.open): answered once
    // the dialog has closed, with `answer` unless a button answered first.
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
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0

    T.Overlay.modal: Rectangle { color: Theme.barrier }

    background: Rectangle {
        color: Theme.surface
        radius: card.cornerRadius
    }

    onClosed: {
        if (request)
            request.answer(answer)
        if (destroyOnClose)
            card.destroy()
    }
}
