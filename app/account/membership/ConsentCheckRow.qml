import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// One consent of the payment: a check box, the title and, under it, what is agreed to. A tap
// anywhere on the row flips it.
AbstractButton {
    id: row
    property bool value: false
    property string title
    property string description
    // "전체 동의": bolder.
    property bool strong: false

    // The toolkit's compact check box: an 18-point square in a 40-point target, centred on
    // the title's first line.
    readonly property int targetSize: 40
    readonly property int titleLineHeight: Math.round(14 * 1.35)

    hoverEnabled: true
    topPadding: 6
    bottomPadding: 6
    implicitHeight: topPadding + content.implicitHeight + bottomPadding

    background: Rectangle {
        radius: Theme.radiusControl
        color: "transparent"
        StateLayer { control: row; tint: Theme.surface }
    }

    contentItem: Item {
        id: content
        implicitHeight: Math.max(row.targetSize, texts.y + texts.implicitHeight)

        Rectangle {
            objectName: "consentBox"
            x: (row.targetSize - width) / 2
            y: (row.targetSize - height) / 2
            width: 18
            height: 18
            radius: 2
            color: row.value ? Theme.membershipAccent : "transparent"
            border.width: row.value ? 0 : 1.4
            border.color: Theme.membershipSoftText

            PlainText {
                anchors.centerIn: parent
                visible: row.value
                text: "\ue5ca"
                font.family: Theme.iconFontFamily
                font.pixelSize: 16
                color: Theme.textOnInk
            }
        }

        ColumnLayout {
            id: texts
            x: row.targetSize + 6
            y: Math.floor((row.targetSize - row.titleLineHeight) / 2)
            width: parent.width - x
            spacing: 4

            LineHeightText {
                objectName: "consentTitle"
                Layout.fillWidth: true
                text: row.title
                color: row.title.indexOf("[필수]") >= 0 ? Theme.membershipBrightText : Theme.surface
                font.pixelSize: 14
                font.weight: row.strong ? Theme.weightBlack : Theme.weightExtraBold
                lineFactor: 1.35
            }
            LineHeightText {
                Layout.fillWidth: true
                visible: row.description !== ""
                text: row.description
                color: Theme.membershipNote
                font.pixelSize: 12
                font.weight: Theme.weightBold
                lineFactor: 1.45
            }
        }
    }
}
