import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// One of the three result tabs: dark when selected.
AbstractButton {
    id: button
    property string label
    property bool selected: false
    signal tap()

    implicitHeight: 36
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    background: Rectangle {
        radius: 6
        color: button.selected ? Theme.ink : "transparent"
        StateLayer { control: button; tint: button.selected ? Theme.textOnInk : Theme.secondaryText }
    }
    contentItem: PlainText {
        text: button.label
        color: button.selected ? Theme.textOnInk : Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Theme.weightBlack
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    onClicked: tap()
}
