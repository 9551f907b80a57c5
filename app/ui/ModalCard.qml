import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Corvanta.App

// What every modal dialog shares: a white rounded card centred over the dimmed window; Escape
// or a click outside closes it.
Popup {
    id: card
    property real cornerRadius: 8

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
}
