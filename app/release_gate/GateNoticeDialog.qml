import QtQuick
import Corvanta.App

// The backend's start-up notice; "확인" closes it.
GateDialogFrame {
    id: dialog
    // The release gate that opened it: its texts, and told when the dialog closes.
    property ReleaseGateScreenState gate

    objectName: "noticeDialog"
    title: gate ? gate.dialogTitle : ""
    content: gate ? gate.dialogContent : ""
    visible: gate !== null
    onClosed: gate.closeDialog()

    DialogButton {
        objectName: "confirmButton"
        text: "확인"
        onClicked: dialog.close()
    }
}
