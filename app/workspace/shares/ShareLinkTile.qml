import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// One share link row: its title and kind · scope · status. Dark when selected.
AbstractButton {
    id: tile
    property string title
    property string subtitle
    property bool selected: false

    padding: 14
    hoverEnabled: true
    implicitHeight: column.implicitHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: Theme.radiusControl
        color: tile.selected ? Theme.ink : Theme.surface
        border.width: tile.selected ? 0 : 1
        border.color: Theme.line
        StateLayer { control: tile; tint: tile.selected ? Theme.textOnInk : Theme.heading }
    }

    contentItem: ColumnLayout {
        id: column
        spacing: 6

        PlainText {
            objectName: "shareTileTitle"
            Layout.fillWidth: true
            text: DisplayText.line(tile.title)
            color: tile.selected ? Theme.textOnInk : Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Theme.weightBlack
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        PlainText {
            objectName: "shareTileSubtitle"
            Layout.fillWidth: true
            text: DisplayText.line(tile.subtitle)
            color: tile.selected ? Theme.mutedTextOnDark : Theme.mutedText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Theme.weightExtraBold
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(font.pixelSize * 1.4)
            wrapMode: Text.Wrap
        }
    }
}
