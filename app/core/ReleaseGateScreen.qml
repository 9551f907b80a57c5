import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// Start-up gate: waits for the release check, then shows the update-required page or its
// child, and after the child's first frame opens at most one dialog over it.
Item {
    id: screen
    property Component child

    ReleaseGateScreenState { id: gateState; objectName: "gateState" }

    Loader {
        anchors.fill: parent
        active: !gateState.gateChecked
        sourceComponent: GateWaitingView {}
    }

    Loader {
        anchors.fill: parent
        active: gateState.gateChecked && gateState.blocked
        sourceComponent: UpdateRequiredView {
            gate: gateState.gate
            message: gateState.updateRequiredMessage
            onDownloadRequested: gateState.downloadLatest()
        }
    }

    Loader {
        anchors.fill: parent
        active: gateState.gateChecked && !gateState.blocked
        sourceComponent: screen.child
    }

    Connections {
        target: screen.Window.window
        enabled: gateState.dialogsScheduled
        function onFrameSwapped() { gateState.showGateDialogs() }
    }

    GateNoticeDialog {
        objectName: "noticeDialog"
        title: gateState.dialogTitle
        content: gateState.dialogContent
        visible: gateState.dialog === ReleaseGateScreenState.Notice
        onClosed: gateState.closeDialog()
    }

    UpdateAvailableDialog {
        objectName: "updateAvailableDialog"
        title: gateState.dialogTitle
        content: gateState.dialogContent
        visible: gateState.dialog === ReleaseGateScreenState.UpdateAvailable
        onClosed: gateState.closeDialog()
        onDownloadRequested: gateState.acceptUpdate()
    }
}
