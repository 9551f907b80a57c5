import QtQuick
import Corvanta.App

// A mock recording in the showcase's list: two rounded bars.
Rectangle {
    id: row
    property real widthFactor: 1
    property bool highlighted: false

    height: 58
    radius: 7
    color: highlighted ? Theme.ink : Theme.surface
    border.width: highlighted ? 0 : 1
    border.color: "#EDF0F3"

    Item {
        id: inner
        anchors.fill: parent
        anchors.leftMargin: 9
        anchors.rightMargin: 9
        anchors.topMargin: 7
        anchors.bottomMargin: 7

        Rectangle {
            id: firstBar
            anchors.horizontalCenter: parent.horizontalCenter
            width: inner.width * row.widthFactor
            height: 13
            radius: height / 2
            color: row.highlighted ? Theme.textOnInk : "#E3E8EF"
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: firstBar.height + 9
            width: inner.width * row.widthFactor * 0.72
            height: 10
            radius: height / 2
            color: row.highlighted ? Theme.mutedTextOnDark : Theme.pageBackground
        }
    }
}
