import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The dark filled action button. Disabled (enabled: false) stands for "no action".
Button {
    id: button
    implicitHeight: 54
    height: 54
    padding: 0
    leftPadding: 24
    rightPadding: 24
    font.family: Theme.fontFamily
    font.pixelSize: 15
    font.weight: 900

    background: Rectangle {
        radius: 8
        color: button.enabled ? Theme.ink : Theme.disabledContainer

        // The toolkit's state layer: the text colour over the fill.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#FFFFFF"
            opacity: !button.enabled ? 0 : button.down ? 0.1 : button.visualFocus ? 0.1 : button.hovered ? 0.08 : 0
        }
    }

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.enabled ? "#FFFFFF" : Theme.disabledContent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
