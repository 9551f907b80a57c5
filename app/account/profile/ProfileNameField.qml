import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The profile editor's name field: outlined, filled, with a label that rests inside while the
// field is empty and idle and floats on the border otherwise.
TextField {
    id: field
    property string label
    readonly property bool floating: activeFocus || text.length > 0

    implicitHeight: 56
    leftPadding: 16
    rightPadding: 16
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    // A pasted name keeps to one line; its tabs become spaces.
    validator: OneLineValidator { tabsAsSpaces: true }
    font.family: Theme.fontFamily
    font.pixelSize: 16
    color: Theme.fieldText
    selectionColor: Theme.primary
    selectedTextColor: Theme.textOnInk

    background: Rectangle {
        radius: Theme.radiusControl
        color: Theme.fieldFill
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.primary : Theme.line
        opacity: field.enabled ? 1 : 0.6

        // The floating label sits in a gap of the border.
        Rectangle {
            visible: field.floating
            x: caption.x - 4
            y: -1
            width: caption.width + 8
            height: 2 + (field.activeFocus ? 1 : 0)
            color: Theme.fieldFill
        }
    }

    PlainText {
        id: caption
        objectName: "profileNameLabel"
        x: field.leftPadding - (field.floating ? 4 : 0)
        y: field.floating ? -height / 2 : (field.height - height) / 2
        text: field.label
        color: field.activeFocus ? Theme.primary : Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: field.floating ? 12 : 16
    }
}
