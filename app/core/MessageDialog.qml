import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// A modal alert with a title, a message and one "확인" that closes it; a confirmation adds a
// cancelling text button before its action word. Made with createObject by showMessageDialog
// and destroyed once closed, so that several messages stack like separate dialogs.
ModalCard {
    id: dialog
    property string title
    property string message
    property real messageLineHeight: 1.5
    // "확인" as a text button instead of the filled one.
    property bool textButton: false
    property bool destroyOnClose: false
    property string confirmLabel: "확인"
    // A text button that only closes the dialog; none when empty.
    property string cancelLabel: ""

    // The confirming button was pressed (the dialog closes right after).
    signal confirmed()

    cornerRadius: 8
    width: Math.min(Math.max(280, body.implicitWidth), parent ? Math.min(560, parent.width - 80) : 560)

    contentItem: ColumnLayout {
        id: body
        spacing: 0

        Text {
            objectName: "messageDialogTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 24
            text: dialog.title
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: 900
            wrapMode: Text.Wrap
        }

        Text {
            objectName: "messageDialogMessage"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 16
            text: dialog.message
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: 700
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(14 * dialog.messageLineHeight)
            wrapMode: Text.Wrap
        }

        Row {
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: 24
            Layout.topMargin: 24
            Layout.bottomMargin: 24
            spacing: 8

            Button {
                id: cancel
                objectName: "messageDialogCancel"
                visible: dialog.cancelLabel !== ""
                implicitHeight: 40
                leftPadding: 12
                rightPadding: 12
                text: dialog.cancelLabel
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: 500
                onClicked: dialog.close()

                background: Rectangle {
                    radius: height / 2
                    color: Theme.primary
                    opacity: cancel.down ? 0.1 : cancel.hovered ? 0.08 : 0
                }
                contentItem: Text {
                    text: cancel.text
                    font: cancel.font
                    color: Theme.primary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }

            Button {
                id: confirm
                objectName: "messageDialogConfirm"
                implicitHeight: 40
                leftPadding: dialog.textButton ? 12 : 24
                rightPadding: dialog.textButton ? 12 : 24
                text: dialog.confirmLabel
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: 900
                onClicked: {
                    dialog.confirmed()
                    dialog.close()
                }

                background: Rectangle {
                    radius: height / 2
                    color: dialog.textButton ? Theme.primary : Theme.ink
                    opacity: dialog.textButton ? (confirm.down ? 0.1 : confirm.hovered ? 0.08 : 0)
                                               : (confirm.down ? 0.88 : 1)
                }
                contentItem: Text {
                    text: confirm.text
                    font: confirm.font
                    color: dialog.textButton ? Theme.primary : "#FFFFFF"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    onClosed: if (destroyOnClose) dialog.destroy()
}
