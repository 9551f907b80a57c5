pragma ComponentBehavior: Bound
import QtQuick
import Corvanta.App

// One branch of a note's mind map: its title over its first items, on a white card with a soft
// shadow. `branch` is {title, items}, already cut to what the view draws.
Item {
    id: card
    property var branch: ({ title: "", items: [] })
    property bool large: false
    readonly property real padding: large ? 15 : 12

    width: large ? 220 : 180
    height: Math.max(large ? 132 : 98, column.implicitHeight + 2 * padding)

    BoxShadow {
        anchors.fill: parent
        offsetY: 8
        boxOpaque: true
        radius: Theme.radiusControl
        color: "#0A111827"
        blurRadius: 14
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusControl
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
    }

    Column {
        id: column
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding

        PlainText {
            objectName: "branchTitle"
            width: parent.width
            bottomPadding: card.large ? 9 : 7
            text: DisplayText.line(card.branch.title)
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: card.large ? 15 : 12
            font.weight: Theme.weightBlack
            lineHeightMode: Text.FixedHeight
            lineHeight: (card.large ? 15 : 12) * 1.3
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Repeater {
            model: card.branch.items

            PlainText {
                required property string modelData
                objectName: "branchItem"
                width: column.width
                bottomPadding: 4
                text: DisplayText.line("• " + DisplayText.embed(modelData))
                color: Theme.mutedText
                font.family: Theme.fontFamily
                font.pixelSize: card.large ? 12 : 11
                font.weight: Theme.weightExtraBold
                lineHeightMode: Text.FixedHeight
                lineHeight: (card.large ? 12 : 11) * 1.35
                wrapMode: Text.Wrap
                maximumLineCount: card.large ? 3 : 1
                elide: Text.ElideRight
            }
        }
    }
}
