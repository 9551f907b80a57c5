import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The small grey line under a meter; when tappable, the whole line is a link.
Text {
    id: footnote
    // `text` is rich text (markup) rather than plain text.
    property bool rich: false
    property bool tappable: false

    signal tapped()

    textFormat: rich ? Text.RichText : Text.PlainText
    color: "#667286"
    font.family: Theme.fontFamily
    font.pixelSize: 12
    font.weight: Theme.weightExtraBold
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.round(font.pixelSize * 1.35)
    wrapMode: Text.Wrap

    AbstractButton {
        id: link
        objectName: "footnoteLink"
        anchors.fill: parent
        visible: footnote.tappable
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        // The focus mark stands a little around the lines, in the sidebar's padding.
        background: Item {
            FocusRing {
                anchors.margins: -4
                control: link
                radius: 4
            }
        }
        onClicked: footnote.tapped()
    }
}
