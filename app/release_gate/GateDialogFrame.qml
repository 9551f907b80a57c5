import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The frame both start-up dialogs share: radius 10, their request's title and message, and a
// row of actions at the end.
ModalCard {
    id: frame
    readonly property string title: request ? request.title : ""
    readonly property string content: request ? request.message : ""
    default property alias actions: actionRow.data

    cornerRadius: Theme.radiusCard
    // As wide as the longest unwrapped line (at least 280), but never closer than 40 to the
    // window's edges; longer lines wrap.
    width: Math.min(Math.max(280, Math.max(titleProbe.implicitWidth, contentProbe.implicitWidth,
                                           actionRow.implicitWidth) + 48),
                    parent ? parent.width - 80 : 560)

    contentItem: ColumnLayout {
        id: body
        spacing: 0

        PlainText { id: titleProbe; visible: false; text: DisplayText.block(frame.title); font: titleText.font; Layout.maximumHeight: 0 }
        PlainText { id: contentProbe; visible: false; text: DisplayText.block(frame.content); font: contentText.font; Layout.maximumHeight: 0 }

        PlainText {
            id: titleText
            objectName: "dialogTitle"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.dialogPadding
            Layout.rightMargin: Theme.dialogPadding
            Layout.topMargin: Theme.dialogPadding
            text: DisplayText.block(frame.title)
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 24
            font.weight: Theme.weightBlack
            lineHeight: 1.33
            wrapMode: Text.Wrap
        }

        PlainText {
            id: contentText
            objectName: "dialogContent"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.dialogPadding
            Layout.rightMargin: Theme.dialogPadding
            Layout.topMargin: 16
            text: DisplayText.block(frame.content)
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Theme.weightBold
            lineHeight: 1.55
            wrapMode: Text.Wrap
        }

        RowLayout {
            id: actionRow
            Layout.alignment: Qt.AlignRight
            Layout.leftMargin: Theme.dialogPadding
            Layout.rightMargin: Theme.dialogPadding
            Layout.topMargin: Theme.dialogPadding
            Layout.bottomMargin: Theme.dialogPadding
            spacing: 8
        }
    }
}
