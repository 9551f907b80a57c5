import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// One recording row: title, time · size · status, and its delete button. Dark when selected.
AbstractButton {
    id: tile
    property string title
    property string subtitle
    property bool selected: false
    // The calendar's day list draws the same row smaller, its title on one line.
    property real titleSize: 15
    property real subtitleSize: 12
    property real subtitleLineHeight: 1.4
    property real lineGap: 6
    property bool singleLineTitle: false

    signal deleteRequested()

    padding: 14
    hoverEnabled: true
    implicitHeight: row.implicitHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: Theme.radiusControl
        color: tile.selected ? Theme.ink : Theme.surface
        border.width: tile.selected ? 0 : 1
        border.color: Theme.line

        StateLayer {
            control: tile
            tint: tile.selected ? Theme.textOnInk : Theme.heading
            hoverOpacity: 0.04
        }
    }

    contentItem: RowLayout {
        id: row
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            spacing: tile.lineGap

            PlainText {
                objectName: "tileTitle"
                Layout.fillWidth: true
                text: DisplayText.line(tile.title)
                color: tile.selected ? Theme.textOnInk : Theme.heading
                font.family: Theme.fontFamily
                font.pixelSize: tile.titleSize
                font.weight: Theme.weightBlack
                wrapMode: tile.singleLineTitle ? Text.NoWrap : Text.Wrap
                elide: tile.singleLineTitle ? Text.ElideRight : Text.ElideNone
            }

            PlainText {
                objectName: "tileSubtitle"
                Layout.fillWidth: true
                text: DisplayText.line(tile.subtitle)
                color: tile.selected ? Theme.mutedTextOnDark : Theme.mutedText
                font.family: Theme.fontFamily
                font.pixelSize: tile.subtitleSize
                font.weight: Theme.weightExtraBold
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(font.pixelSize * tile.subtitleLineHeight)
                wrapMode: Text.Wrap
            }
        }

        RecordingDeleteButton {
            selected: tile.selected
            onClicked: tile.deleteRequested()
        }
    }
}
