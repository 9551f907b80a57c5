import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The red countdown to the deletion of the account's data.
Rectangle {
    id: notice
    property string text

    implicitHeight: row.implicitHeight + 14
    radius: Theme.radiusControl
    color: "#2A1416"
    border.width: 1
    border.color: "#6B2229"

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 7
        anchors.bottomMargin: 7
        spacing: 6

        MaterialIcon {
            glyph: "\uf083"
            size: 14
            color: "#FF6B6B"
        }

        DesignSizeText {
            objectName: "deletionNoticeText"
            Layout.fillWidth: true
            text: notice.text
            color: "#FF8A8A"
            size: 11.5
            weight: Theme.weightExtraBold
            elide: Text.ElideRight
        }
    }
}
