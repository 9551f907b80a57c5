import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The small trash button at the end of a recording row.
ToolButton {
    id: button
    property bool selected: false

    objectName: "recordingDeleteButton"
    implicitWidth: 34
    implicitHeight: 34
    padding: 0
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.text: "삭제"

    background: Rectangle {
        radius: 7
        color: button.selected ? "#14FFFFFF" : Theme.settingsBackground

        StateLayer {
            control: button
            tint: button.selected ? Theme.textOnInk : Theme.mutedText
            pressOpacity: 0.14
        }
    }
    contentItem: MaterialIcon {
        glyph: "\ue92e"
        size: 19
        color: button.selected ? "#E4E9F0" : Theme.mutedText
    }
}
