import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// A modal alert with a title, a message and one "확인" that closes it; a confirmation adds a
// cancelling text button before its action word. Says its request's title and message unless
// given others.
ModalCard {
    id: dialog
    property string title: request ? request.title : ""
    property string message: request ? request.message : ""
    property real messageLineHeight: 1.5
    // "확인" as a text button instead of the filled one.
    property bool textButton: false
    property string confirmLabel: "확인"
    // The confirming button's corner radius; a pill when negative.
    property real confirmRadius: -1
    // The confirming button's fill, or its text colour when it is a text button.
    property color confirmColor: textButton ? Theme.primary : Theme.ink
    // A text button that only closes the dialog; none when empty.
    property string cancelLabel: ""

    // The confirming button was pressed (the dialog closes right after).
    signal confirmed()

    // The widest the dialog gets.
    readonly property real widthLimit: parent ? Math.min(560, parent.width - 80) : 560

    // Return closes a message through its one button; a confirmation's action word takes it
    // only with the keyboard focus.
    defaultButton: cancelLabel === "" ? confirmButton : null
    width: Math.min(Math.max(280, body.implicitWidth), widthLimit)

    contentItem: ColumnLayout {
        id: body
        spacing: 0

        PlainText {
            objectName: "messageDialogTitle"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.dialogPadding
            Layout.rightMargin: Theme.dialogPadding
            Layout.topMargin: Theme.dialogPadding
            text: DisplayText.block(dialog.title)
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Theme.weightBlack
            wrapMode: Text.Wrap
        }

        PlainText {
            objectName: "messageDialogMessage"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.dialogPadding
            Layout.rightMargin: Theme.dialogPadding
            Layout.topMargin: 16
            text: DisplayText.block(dialog.message)
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Theme.weightBold
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(14 * dialog.messageLineHeight)
            wrapMode: Text.Wrap
        }

        Row {
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: Theme.dialogPadding
            Layout.topMargin: Theme.dialogPadding
            Layout.bottomMargin: Theme.dialogPadding
            spacing: 8

            DialogButton {
                id: cancelButton
                objectName: "messageDialogCancel"
                visible: dialog.cancelLabel !== ""
                filled: false
                text: dialog.cancelLabel
                onClicked: dialog.close()
            }

            DialogButton {
                id: confirmButton
                objectName: "messageDialogConfirm"
                // An action word from the server (a membership's manage label) may be long: it
                // ends in "…" within the dialog, whose title says it whole.
                width: Math.min(implicitWidth, dialog.widthLimit - 2 * Theme.dialogPadding
                                - (cancelButton.visible ? cancelButton.implicitWidth + 8 : 0))
                filled: !dialog.textButton
                cornerRadius: dialog.confirmRadius >= 0 ? dialog.confirmRadius : height / 2
                fillColor: dialog.confirmColor
                textColor: dialog.confirmColor
                text: dialog.confirmLabel
                font.weight: Theme.weightBlack
                onClicked: {
                    dialog.confirmed()
                    dialog.close()
                }
            }
        }
    }
}
