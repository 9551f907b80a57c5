import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Corvanta.App

// What the enlarged views share: a modal frame over the dimmed window, 42 in from its sides and
// 34 from its top and bottom, with no surface of its own (its content draws one). Escape or a
// click outside closes it; it takes keys and presses as every dialog does (see DialogInput).
Popup {
    id: frame
    parent: T.Overlay.overlay
    x: 42
    y: 34
    width: parent ? parent.width - 84 : 0
    height: parent ? parent.height - 68 : 0
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0

    T.Overlay.modal: Rectangle { color: Theme.barrier }
    background: Item {}

    readonly property DialogInput dialogInput: DialogInput { dialog: frame }
}
