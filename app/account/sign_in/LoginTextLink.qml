import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// A clickable label under the sign-in buttons; `enabled: false` stands for "no action". The
// padding above and below takes clicks too.
AbstractButton {
    id: link
    property string label

    padding: 0
    topPadding: 8
    bottomPadding: 8

    HoverHandler { cursorShape: link.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }

    // The focus mark stands a little beside the words, in the form's margin.
    background: Item {
        FocusRing {
            anchors.leftMargin: -6
            anchors.rightMargin: -6
            control: link
            radius: Theme.radiusControl
        }
    }

    contentItem: PlainText {
        text: link.label
        color: Theme.labelMediumColor
        font: Theme.labelMedium
        lineHeightMode: Text.FixedHeight
        lineHeight: Theme.labelMedium.pixelSize * Theme.labelMediumLineHeight
    }
}
