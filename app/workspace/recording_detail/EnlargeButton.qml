import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The dark square that opens the enlarged view.
AbstractButton {
    id: button

    implicitWidth: 34
    implicitHeight: 32
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    ToolTip.visible: hovered
    ToolTip.text: "크게 보기"
    ToolTip.delay: 500

    background: Rectangle {
        radius: Theme.radiusControl
        color: Theme.ink
        StateLayer { control: button; tint: Theme.textOnInk }
    }
    contentItem: MaterialIcon {
        glyph: "\ue5cc"
        size: 24
        color: Theme.textOnInk
    }
}
