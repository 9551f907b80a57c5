import QtQuick
import QtQuick.Templates as T
import Corvanta.App

// The hover, focus and press overlay of a button, and its keyboard focus mark (FocusRing): by
// default the toolkit's overlay, the content colour at 8 % while hovered and 10 % while focused
// or pressed, nothing while disabled. Put it inside the button's background. Widgets with a
// lighter or stronger overlay give their opacities.
Item {
    id: layer
    // The button it lies on; a plain mouse area gives `hovered` and `pressed` instead.
    property T.AbstractButton control
    // Its content colour.
    property color tint
    property bool hovered: control ? control.hovered : false
    property bool pressed: control ? control.down : false
    property real hoverOpacity: 0.08
    property real pressOpacity: 0.1
    // The corners of the rectangle it lies on.
    property real radius: parent instanceof Rectangle ? (parent as Rectangle).radius : 0
    // How far the focus mark stands outside the control, where the control's content reaches
    // its edges and the room around it is free.
    property real focusRingOutset: 0

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        radius: layer.radius
        color: layer.tint
        opacity: layer.control && !layer.control.enabled ? 0
                 : layer.pressed || (layer.control && layer.control.visualFocus) ? layer.pressOpacity
                 : layer.hovered ? layer.hoverOpacity : 0
    }

    FocusRing {
        anchors.margins: -layer.focusRingOutset
        control: layer.control
        radius: layer.radius + layer.focusRingOutset
    }
}
