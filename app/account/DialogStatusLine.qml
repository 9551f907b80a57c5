import QtQuick
import Corvanta.App

// The small line under a field: a text in the colour of its tone ("muted", "success",
// "error"), or an empty gap of 6 without a text.
Item {
    id: line
    property string text
    property string tone

    implicitHeight: text.length > 0 ? 6 + label.implicitHeight : 6

    DesignSizeText {
        id: label
        x: 2
        y: 6
        width: parent.width - 2
        visible: line.text.length > 0
        text: DisplayText.block(line.text)
        color: line.tone === "success" ? Theme.success : line.tone === "error" ? Theme.error : Theme.mutedText
        size: 11.5
        weight: Theme.weightBold
        wrapMode: Text.Wrap
    }
}
