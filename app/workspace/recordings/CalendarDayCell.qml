import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// One day of the month grid: its number and a dot when it has recordings.
AbstractButton {
    id: cell
    property int day
    property bool dayInMonth: true
    property bool daySelected: false
    property bool dayHasRecording: false

    padding: 0
    hoverEnabled: true

    background: Rectangle {
        radius: 9
        color: cell.daySelected ? Theme.ink : cell.dayHasRecording ? "#F0F3F7" : "transparent"

        StateLayer {
            control: cell
            tint: cell.daySelected ? Theme.textOnInk : Theme.heading
            hoverOpacity: 0.05
        }
    }

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 4

            PlainText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: cell.day
                color: cell.daySelected ? Theme.textOnInk : cell.dayInMonth ? Theme.heading : "#C8CED7"
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Theme.weightBlack
            }

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 5
                height: 5
                radius: 2.5
                color: cell.daySelected ? Theme.storageAccent : "#317481"
                opacity: cell.dayHasRecording ? 1 : 0
            }
        }
    }
}
