import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// One day of the date range dialog: its number and a dot when AI-complete recordings fall on
// it; teal at the ends of the range, pale teal between them.
AbstractButton {
    id: cell
    property int dayNumber
    property bool inMonth: true
    property bool hasRecording: false
    property bool edge: false
    property bool inRange: false

    readonly property color dayText: "#2A3040"

    implicitHeight: 38
    hoverEnabled: true

    background: Rectangle {
        radius: cell.edge ? 10 : 0
        color: cell.edge ? Theme.noteAccent : cell.inRange ? "#E6F7F4" : "transparent"

        StateLayer {
            control: cell
            tint: cell.edge ? Theme.textOnInk : cell.dayText
            // Rounded also between the ends, where the day itself is square.
            radius: 10
            hoverOpacity: 0.06
        }
    }

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 3

            PlainText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: cell.dayNumber
                color: cell.edge ? Theme.textOnInk : cell.inMonth ? cell.dayText : "#CBD0D8"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Theme.weightExtraBold
            }
            Rectangle {
                objectName: "recordingDot"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 5
                height: 5
                radius: 2.5
                color: !cell.hasRecording ? "transparent" : cell.edge ? Theme.textOnInk : Theme.noteAccent
            }
        }
    }
}
