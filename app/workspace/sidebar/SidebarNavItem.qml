import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// One section entry of the sidebar: white when selected; the count at the right when given.
AbstractButton {
    id: item
    property string entryLabel
    // Empty for an entry without a counter.
    property string entryCount
    property bool entrySelected: false

    implicitHeight: 42
    Layout.bottomMargin: 8
    leftPadding: 12
    rightPadding: 12
    hoverEnabled: true

    background: Rectangle {
        radius: Theme.radiusControl
        color: item.entrySelected ? Theme.surface : "transparent"

        // The pressed and hovered look, tinted by the entry's text colour.
        StateLayer {
            control: item
            tint: item.entrySelected ? Theme.ink : Theme.textOnInk
            hoverOpacity: 0.06
        }
    }

    contentItem: RowLayout {
        spacing: 0

        PlainText {
            objectName: "navLabel"
            Layout.fillWidth: true
            text: item.entryLabel
            color: item.entrySelected ? Theme.ink : Theme.sidebarText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Theme.weightBlack
            elide: Text.ElideRight
        }

        PlainText {
            objectName: "navCount"
            visible: item.entryCount !== ""
            text: item.entryCount
            color: item.entrySelected ? Theme.ink : "#8F98A6"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Theme.weightBlack
        }
    }
}
