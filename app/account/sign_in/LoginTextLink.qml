import QtQuick
import Corvanta.App

// A clickable label under the sign-in buttons; `enabled: false` stands for "no action".
Item {
    id: link
    property string label
    signal tap()

    implicitWidth: labelText.implicitWidth
    implicitHeight: labelText.height + 16

    PlainText {
        id: labelText
        y: 8
        text: link.label
        color: Theme.labelMediumColor
        font: Theme.labelMedium
        lineHeightMode: Text.FixedHeight
        lineHeight: Theme.labelMedium.pixelSize * Theme.labelMediumLineHeight
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: link.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: link.tap()
    }
}
