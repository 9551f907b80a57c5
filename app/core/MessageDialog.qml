import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// A modal alert with a title, a message and one "확인" that closes it. Made with createObject
// by showMessageDialog and destroyed once closed, so that several messages stack like separate
// dialogs.
ModalCard {
    id: dialog
    property string title
    property string message
    property real messageLineHeight: 1.5
    // "확인" as a text button instead of the filled one.
    property bool textButton: false
    property bool destroyOnClose: false

    cornerRadius: Theme.radiusControl
    width: Math.min(Math.max(280, body.implicitWidth), parent ? Math.min(560, parent.width - 80) : 560)

    contentItem: ColumnLayout {
        id: body
        spacing: 0

        Text {
            objectName: "messageDialogTitle"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.dialogPadding
            Layout.rightMargin: Theme.dialogPadding
            Layout.topMargin: Theme.dialogPadding
            text: dialog.title
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Theme.weightBlack
            wrapMode: Text.Wrap
        }

        Text {
            objectName: "messageDialogMessage"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.dialogPadding
            Layout.rightMargin: Theme.dialogPadding
            Layout.topMargin: 16
            text: dialog.message
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Theme.weightBold
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(14 * dialog.messageLineHeight)
            wrapMode: Text.Wrap
        }

        DialogButton {
            objectName: "messageDialogConfirm"
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: Theme.dialogPadding
            Layout.topMargin: Theme.dialogPadding
            Layout.bottomMargin: Theme.dialogPadding
            filled: !dialog.textButton
            text: "확인"
            font.weight: Theme.weightBlack
            onClicked: dialog.close()
        }
    }

    onClosed: if (destroyOnClose) dialog.destroy()
}
