import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// One choice of scope or expiry: an outlined pill, dark when it is the current choice.
AbstractButton {
    id: chip
    property bool selected: false

    leftPadding: 14
    rightPadding: 14
    topPadding: 12
    bottomPadding: 12
    hoverEnabled: true
    font.family: Theme.fontFamily
    font.pixelSize: 13
    font.weight: Theme.weightBlack

    background: PillShape {
        color: chip.selected ? Theme.ink : Theme.surface
        borderWidth: 1
        borderColor: chip.selected ? Theme.ink : Theme.line
        StateLayer { radius: height / 2; control: chip; tint: chip.selected ? Theme.textOnInk : Theme.secondaryText }
    }

    contentItem: PlainText {
        text: chip.text
        font: chip.font
        color: chip.selected ? Theme.textOnInk : Theme.secondaryText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
