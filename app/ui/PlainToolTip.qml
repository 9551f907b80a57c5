import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// A tooltip for a text that is not ours (a server's label, a name): the style's own tooltip
// reads markup. At most 400 wide, centred over its item; longer texts wrap.
ToolTip {
    id: tip

    x: parent ? (parent.width - width) / 2 : 0
    width: Math.min(implicitWidth, 400)

    contentItem: PlainText {
        text: DisplayText.line(tip.text)
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.palette.toolTipText
    }
}
