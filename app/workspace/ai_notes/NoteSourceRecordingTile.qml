import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// An AI-complete recording the new note may use: a check box, its title and what it has.
AbstractButton {
    id: tile
    property string title
    property string line
    property bool selected: false

    padding: 12
    hoverEnabled: true
    implicitHeight: row.implicitHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: Theme.radiusControl
        color: Theme.noteCardSurface
        border.width: 1
        border.color: Theme.line
        StateLayer { control: tile; tint: Theme.heading }
    }

    contentItem: RowLayout {
        id: row
        spacing: 10

        Rectangle {
            objectName: "sourceCheckBox"
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            Layout.alignment: Qt.AlignVCenter
            radius: 6
            color: tile.selected ? Theme.ink : Theme.surface
            border.width: 1
            border.color: tile.selected ? Theme.ink : Theme.line

            MaterialIcon {
                anchors.centerIn: parent
                visible: tile.selected
                glyph: "\ue5ca"
                size: 16
                color: Theme.textOnInk
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 5

            PlainText {
                Layout.fillWidth: true
                text: DisplayText.line(tile.title)
                color: Theme.heading
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Theme.weightBlack
                elide: Text.ElideRight
            }
            PlainText {
                Layout.fillWidth: true
                text: DisplayText.line(tile.line)
                color: Theme.mutedText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Theme.weightExtraBold
                lineHeightMode: Text.FixedHeight
                lineHeight: 11 * 1.35
                wrapMode: Text.Wrap
            }
        }
    }
}
