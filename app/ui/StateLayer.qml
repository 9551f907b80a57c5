import QtQuick
import QtQuick.Templates as T

// The hover, focus and press overlay of a button: by default the toolkit's, the content colour
// at 8 % while hovered and 10 % while focused or pressed, nothing while disabled. Put it inside
// the button's background. Widgets with a lighter or stronger overlay give their opacities; a
// widget without a focus look turns it off.
Rectangle {
    // The button it lies on; a plain mouse area gives `hovered` and `pressed` instead.
    property T.AbstractButton control
    // Its content colour.
    property color tint
    property bool hovered: control ? control.hovered : false
    property bool pressed: control ? control.down : false
    property real hoverOpacity: 0.08
    property real pressOpacity: 0.1
    // Keyboard focus shows as a press does.
    property bool showsFocus: true

    anchors.fill: parent
    // The corners of the rectangle it lies on.
    radius: parent instanceof Rectangle ? (parent as Rectangle).radius : 0
    color: tint
    opacity: control && !control.enabled ? 0
             : pressed || (showsFocus && control && control.visualFocus) ? pressOpacity
             : hovered ? hoverOpacity : 0
}
