import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// One plan of the selector: title, price and caption on a rounded tile; white with a teal
// border when chosen. A tap anywhere chooses it.
AbstractButton {
    id: tile
    property string title
    property string price
    property string caption
    property bool selected: false

    hoverEnabled: true
    padding: 14
    implicitHeight: topPadding + texts.implicitHeight + bottomPadding

    background: Rectangle {
        radius: 14
        color: tile.selected ? Theme.surface : Theme.membershipCard
        border.width: tile.selected ? 2 : 1
        border.color: tile.selected ? Theme.membershipAccent : Theme.membershipBorder
        Behavior on color { ColorAnimation { duration: 200 } }
        StateLayer { control: tile; tint: tile.selected ? Theme.heading : Theme.surface }
    }

    contentItem: Column {
        id: texts
        spacing: 0

        PlainText {
            objectName: "planTileTitle"
            width: parent.width
            text: tile.title
            color: tile.selected ? Theme.heading : Theme.surface
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Theme.weightBlack
            elide: Text.ElideRight
        }
        Item { width: 1; height: 8 }
        PlainText {
            objectName: "planTilePrice"
            width: parent.width
            text: tile.price
            color: tile.selected ? Theme.heading : Theme.surface
            font.family: Theme.fontFamily
            font.pixelSize: 23
            font.weight: Theme.weightBlack
            elide: Text.ElideRight
        }
        Item { width: 1; height: 4 }
        PlainText {
            width: parent.width
            text: tile.caption
            color: tile.selected ? Theme.secondaryText : "#94A3B8"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Theme.weightExtraBold
            elide: Text.ElideRight
        }
    }
}
