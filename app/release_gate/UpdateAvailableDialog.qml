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

    DialogButton {
        objectName: "laterButton"
        filled: false
        text: "나중에"
        font.weight: Theme.weightBlack
        onClicked: dialog.close()
    }

    DialogButton {
        objectName: "downloadButton"
        text: "지금 받기"
        // The gate closes the dialog before it starts the download.
        onClicked: dialog.downloadRequested()
    }
}
