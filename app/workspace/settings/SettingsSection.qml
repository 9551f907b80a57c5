import QtQuick
import QtQuick.Layouts
import Corvanta.App

// A white card of the settings page: a 56-high header with the title and an optional trailing
// item, then the body with 18 of padding. Children go into the body; set `trailing` for the
// header's right side.
Rectangle {
    id: section
    property string title
    property alias trailing: trailingSlot.data
    default property alias body: bodyColumn.data

    implicitHeight: 56 + bodyColumn.implicitHeight + 36
    radius: Theme.radiusControl
    color: Theme.surface
    border.width: 1
    border.color: Theme.line
    clip: true

    // The header's fill, inside the border and rounded at the top only.
    Rectangle {
        x: 1
        y: 1
        width: parent.width - 2
        height: 55
        radius: Theme.radiusControl - 1
        color: Theme.subtleSurface
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }
    Rectangle {
        y: 55
        x: 1
        width: parent.width - 2
        height: 1
        color: Theme.settingsDivider
    }

    PlainText {
        objectName: "settingsSectionTitle"
        x: 20
        height: 56
        verticalAlignment: Text.AlignVCenter
        text: section.title
        color: Theme.heading
        font.family: Theme.fontFamily
        font.pixelSize: 18
        font.weight: Theme.weightBlack
    }
    Row {
        id: trailingSlot
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: (56 - height) / 2
        spacing: 8
    }

    ColumnLayout {
        id: bodyColumn
        x: 18
        y: 56 + 18
        width: parent.width - 36
        spacing: 0
    }
}
