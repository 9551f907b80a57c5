pragma ComponentBehavior: Bound
import QtQuick
import Corvanta.App

// A note's mind map: the centre as a dark pill, a short connector, and the branch cards in
// centred lines that wrap.
Rectangle {
    id: diagram
    property string center
    // [{title, items}], already cut to what the view draws.
    property var branches: []
    property bool large: false
    readonly property real padding: large ? 22 : 14
    readonly property real gap: large ? 14 : 10
    readonly property real cardWidth: large ? 220 : 180
    readonly property int perLine: Math.max(1, Math.floor((width - 2 * padding + gap) / (cardWidth + gap)))

    implicitHeight: column.implicitHeight + 2 * padding
    radius: Theme.radiusControl
    color: "#F5F7FA"

    Column {
        id: column
        x: diagram.padding
        y: diagram.padding
        width: diagram.width - 2 * diagram.padding

        PillShape {
            objectName: "mindMapCenter"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(diagram.large ? 360 : 260, centerText.implicitWidth + 36, parent.width)
            height: centerText.height + 26
            color: Theme.ink

            PlainText {
                id: centerText
                objectName: "mindMapCenterText"
                x: 18
                y: 13
                width: parent.width - 36
                text: DisplayText.line(diagram.center)
                color: Theme.textOnInk
                horizontalAlignment: Text.AlignHCenter
                font.family: Theme.fontFamily
                font.pixelSize: diagram.large ? 18 : 13
                font.weight: Theme.weightBlack
                lineHeightMode: Text.FixedHeight
                lineHeight: (diagram.large ? 18 : 13) * 1.25
                wrapMode: Text.Wrap
                maximumLineCount: diagram.large ? 2 : 1
                elide: Text.ElideRight
            }
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 2
            height: diagram.large ? 24 : 16
            color: Theme.line
        }

        Column {
            width: parent.width
            spacing: diagram.gap

            Repeater {
                model: Math.ceil(diagram.branches.length / diagram.perLine)

                Row {
                    required property int index
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: diagram.gap

                    Repeater {
                        model: diagram.branches.slice(parent.index * diagram.perLine, (parent.index + 1) * diagram.perLine)

                        MindMapBranchCard {
                            required property var modelData
                            objectName: "mindMapBranch"
                            branch: modelData
                            large: diagram.large
                        }
                    }
                }
            }
        }
    }
}
