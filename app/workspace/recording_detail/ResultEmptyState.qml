import QtQuick
import QtQuick.Layouts
import Corvanta.App

// A result that is not there: an icon in a soft circle, a title and a line of explanation,
// centred.
Item {
    id: state
    property string icon
    property string title
    property string body

    implicitHeight: column.implicitHeight + 44

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.max(0, parent.width - 44)
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 44
            implicitHeight: 44
            radius: 22
            color: Theme.subtleSurface
            MaterialIcon {
                anchors.centerIn: parent
                glyph: state.icon
                size: 23
                color: Theme.mutedText
            }
        }
        PlainText {
            objectName: "emptyStateTitle"
            Layout.fillWidth: true
            Layout.topMargin: 14
            text: state.title
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Theme.weightBlack
            lineHeightMode: Text.FixedHeight
            lineHeight: 15 * 1.35
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        PlainText {
            objectName: "emptyStateBody"
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: state.body
            color: Theme.mutedText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Theme.weightBold
            lineHeightMode: Text.FixedHeight
            lineHeight: 13 * 1.45
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
