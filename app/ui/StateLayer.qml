import QtQuick
import QtQuick.Templates as T

// The toolkit's hover, focus and press overlay of a button: the button's content colour at
// 8 % while hovered and 10 % while focused or pressed, nothing while disabled. Put it inside
// the button's background.
Rectangle {
    // The button it lies on.
    required property T.AbstractButton control
    // Its content colour.
    property color tint

    anchors.fill: parent
    radius: parent ? parent.radius : 0
    color: tint
    opacity: !control.enabled ? 0
             : control.down || control.visualFocus ? 0.1
             : control.hovered ? 0.08 : 0
}
