import QtQuick
import Corvanta.App

// Plain text in the theme's family at a design size, half pixels included (11.5, 12.5, ...).
// Qt draws every font at whole pixels: a pixel size is an integer and a point size is rounded
// to one too, so 11.5 would draw as 11 or 12. Here the text is laid out at the next whole size
// and scaled down to the design size; its width, line breaks and height are those of the
// design size. Whole sizes draw unscaled.
Item {
    id: root
    // The design size in pixels.
    property real size: 14
    property int weight: Theme.weightBold
    property alias text: label.text
    property alias color: label.color
    property alias wrapMode: label.wrapMode
    property alias elide: label.elide
    property alias horizontalAlignment: label.horizontalAlignment
    property alias verticalAlignment: label.verticalAlignment
    // Line height in pixels at the design size; 0 keeps the font's own.
    property real lineHeight: 0

    implicitWidth: label.implicitWidth * label.scale
    implicitHeight: label.implicitHeight * label.scale

    Text {
        id: label
        readonly property int wholeSize: Math.ceil(root.size)

        scale: root.size / wholeSize
        transformOrigin: Item.TopLeft
        width: root.width / scale
        height: root.height / scale
        textFormat: Text.PlainText
        // The layout's alignment, not the one the text's own direction would give.
        horizontalAlignment: Text.AlignLeft
        font.family: Theme.fontFamily
        font.pixelSize: wholeSize
        font.weight: root.weight
        lineHeightMode: root.lineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
        lineHeight: root.lineHeight > 0 ? root.lineHeight / scale : 1
    }
}
