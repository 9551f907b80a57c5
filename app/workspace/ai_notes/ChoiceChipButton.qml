import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// One choice of a chip group: a pill, dark when chosen.
AbstractButton {
    id: chip
    property bool selected: false

    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    implicitHeight: Math.max(33, label.implicitHeight + topPadding + bottomPadding)
    leftPadding: 11
    rightPadding: 11
    topPadding: 8
    bottomPadding: 8
    hoverEnabled: true

    background: PillShape {
        color: chip.selected ? Theme.ink : Theme.surface
        borderWidth: 1
        borderColor: chip.selected ? Theme.ink : Theme.line
        StateLayer { radius: height / 2; control: chip; tint: chip.selected ? Theme.textOnInk : Theme.secondaryText }
    }
    contentItem: PlainText {
        id: label
        text: chip.text
        color: chip.selected ? Theme.textOnInk : Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Theme.weightBlack
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
