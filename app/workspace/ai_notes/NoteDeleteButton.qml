import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The trash button at the end of a note row.
ToolButton {
    id: button
    property bool selected: false

    objectName: "noteDeleteButton"
    implicitWidth: 30
    implicitHeight: 30
    padding: 0
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.text: "AI 노트 삭제"

    background: Rectangle {
        radius: 7
        // White at 12 % on the dark row.
        color: button.selected ? "#1FFFFFFF" : "#F3F5F8"
        StateLayer { control: button; tint: button.selected ? Theme.textOnInk : Theme.mutedText }
    }
    contentItem: MaterialIcon {
        glyph: "\ue92e"
        size: 18
        color: button.selected ? Theme.textOnInk : Theme.mutedText
    }
}
