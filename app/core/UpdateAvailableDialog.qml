import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// Offers a newer version: "나중에" closes, "지금 받기" closes and starts the download.
GateDialogFrame {
    id: dialog
    // The release gate that opened it: its texts, and told when the dialog closes.
    property ReleaseGateScreenState gate
    signal downloadRequested()

    objectName: "updateAvailableDialog"
    title: gate ? gate.dialogTitle : ""
    content: gate ? gate.dialogContent : ""
    visible: gate !== null
    onClosed: gate.closeDialog()
    onDownloadRequested: gate.acceptUpdate()

    Button {
        id: laterButton
        objectName: "laterButton"
        text: "나중에"
        implicitHeight: 40
        leftPadding: 12
        rightPadding: 12
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: 900
        background: Rectangle {
            radius: height / 2
            color: Theme.primary
            opacity: laterButton.down ? 0.1 : (laterButton.hovered ? 0.08 : 0)
        }
        contentItem: Text {
            text: laterButton.text
            font: laterButton.font
            color: Theme.primary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: dialog.close()
    }

    DialogFilledButton {
        objectName: "downloadButton"
        text: "지금 받기"
        // The gate closes the dialog before it starts the download.
        onClicked: dialog.downloadRequested()
    }
}
