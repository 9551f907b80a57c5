import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// A square outlined button of the date range dialog's header ("‹", "›", "✕").
AbstractButton {
    id: button
    implicitWidth: 32
    implicitHeight: 32
    hoverEnabled: true
    readonly property color symbolColor: "#5A6173"

    background: Rectangle {
        radius: 9
        color: "transparent"
        border.width: 1.5
        border.color: "#E3E6EB"
        StateLayer { control: button; tint: button.symbolColor }
    }
    contentItem: PlainText {
        text: button.text
        color: button.symbolColor
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.weight: Theme.weightExtraBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
