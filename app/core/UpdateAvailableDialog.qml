import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// Offers a newer version: "나중에" closes, "지금 받기" closes and starts the download.
GateDialogFrame {
    id: dialog
    signal downloadRequested()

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
        onClicked: {
            dialog.close()
            dialog.downloadRequested()
        }
    }
}
