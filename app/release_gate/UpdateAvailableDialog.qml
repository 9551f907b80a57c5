import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// Offers a newer version: "나중에" closes, "지금 받기" closes and answers yes, after which the
// gate starts the download.
GateDialogFrame {
    id: dialog
    objectName: "updateAvailableDialog"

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
            dialog.request.answer(true)
            dialog.close()
        }
    }
}
