import QtQuick
import Corvanta.App

// The backend's start-up notice; "확인" closes it.
GateDialogFrame {
    id: dialog
    objectName: "noticeDialog"
    defaultButton: confirmButton

    DialogButton {
        id: confirmButton
        objectName: "confirmButton"
        text: "확인"
        onClicked: dialog.close()
    }
}
