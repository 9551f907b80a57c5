import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// One note row: title and delete button over the subtitle line. Dark when selected.
AbstractButton {
    id: tile
    property string title
    property string subtitle
    property bool selected: false

    signal deleteRequested()

    padding: 14
    hoverEnabled: true
    implicitHeight: column.implicitHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: Theme.radiusControl
        color: tile.selected ? Theme.ink : Theme.surface
        border.width: tile.selected ? 0 : 1
        border.color: Theme.line
        Behavior on color { ColorAnimation { duration: 200 } }
        StateLayer { control: tile; tint: tile.selected ? Theme.textOnInk : Theme.heading }
    }

    contentItem: ColumnLayout {
        id: column
        spacing: 7

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            PlainText {
                objectName: "noteTileTitle"
                Layout.fillWidth: true
                text: DisplayText.line(tile.title)
                color: tile.selected ? Theme.textOnInk : Theme.heading
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Theme.weightBlack
                wrapMode: Text.Wrap
            }

            NoteDeleteButton {
                selected: tile.selected
                onClicked: tile.deleteRequested()
            }
        }

        PlainText {
            objectName: "noteTileSubtitle"
            Layout.fillWidth: true
            text: DisplayText.line(tile.subtitle)
            color: tile.selected ? Theme.mutedTextOnDark : Theme.mutedText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Theme.weightExtraBold
            lineHeightMode: Text.FixedHeight
            lineHeight: 12 * 1.4
            wrapMode: Text.Wrap
        }
    }
}
