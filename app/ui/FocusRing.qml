import QtQuick
import QtQuick.Templates as T
import Corvanta.App

// The mark of keyboard focus: two rings along the inner edge of the control's shape, shown
// while focus came from the keyboard (Tab, Backtab or a shortcut) and never after a click.
// Drawn inside the shape, so that no clipping parent cuts it, and over the control's content,
// so that nothing inside hides it. StateLayer brings it to every button; a control without a
// StateLayer puts one into its background, and may give it margins (negative ones stand it
// outside words that reach the control's edge).
Item {
    id: ring
    property T.Control control
    // The corners of the shape it follows.
    property real radius: 0

    objectName: "focusRing"
    parent: control
    z: 1
    anchors.fill: parent
    visible: control !== null && control.visualFocus && control.enabled

    Rectangle {
        anchors.fill: parent
        radius: ring.radius
        color: "transparent"
        border.width: Theme.focusRingWidth
        border.color: Theme.focusRing
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: Theme.focusRingWidth
        radius: Math.max(0, ring.radius - Theme.focusRingWidth)
        color: "transparent"
        border.width: Theme.focusRingWidth
        border.color: Theme.focusRingInner
    }
}
