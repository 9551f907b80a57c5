import QtQuick
import QtQuick.Layouts
import Corvanta.App

// A labelled value with its actions on the right, over a thin line.
Item {
    id: row
    property string label
    property string value
    default property alias trailing: trailingSlot.data

    implicitHeight: content.implicitHeight + 14 + 1 + 14

    RowLayout {
        id: content
        width: parent.width
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 7

            PlainText {
                Layout.fillWidth: true
                text: row.label
                color: Theme.heading
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Theme.weightBlack
                elide: Text.ElideRight
            }
            PlainText {
                objectName: "settingsRowValue"
                Layout.fillWidth: true
                text: DisplayText.line(row.value)
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Theme.weightExtraBold
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(13 * 1.35)
                elide: Text.ElideRight
            }
        }
        Row {
            id: trailingSlot
            Layout.minimumWidth: implicitWidth
            spacing: 8
        }
    }

    Rectangle {
        y: content.implicitHeight + 14
        width: parent.width
        height: 1
        color: Theme.settingsDivider
    }
}
