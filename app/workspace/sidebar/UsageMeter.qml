import QtQuick
import QtQuick.Layouts
import Corvanta.App

// A labelled bar with its value at the right and a detail line under it.
ColumnLayout {
    id: meter
    property string label
    property string valueText
    property string detailText
    // 0 to 1.
    property real ratio: 0
    property color color: Theme.usageAccent

    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        spacing: 0

        PlainText {
            Layout.fillWidth: true
            text: meter.label
            color: Theme.meterText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Theme.weightExtraBold
            elide: Text.ElideRight
        }

        PlainText {
            objectName: "meterValue"
            text: meter.valueText
            color: Theme.meterText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Theme.weightExtraBold
        }
    }

    Rectangle {
        id: track
        Layout.fillWidth: true
        Layout.topMargin: 7
        Layout.bottomMargin: 7
        implicitHeight: 5
        radius: height / 2
        color: "#354052"

        Rectangle {
            objectName: "meterFill"
            width: track.width * meter.ratio
            height: parent.height
            radius: height / 2
            color: meter.color
            visible: width > 0
        }
    }

    UsageFootnote {
        objectName: "meterDetail"
        Layout.fillWidth: true
        text: meter.detailText
    }
}
