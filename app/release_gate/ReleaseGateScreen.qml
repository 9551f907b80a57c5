import QtQuick
import Corvanta.App

// Start-up gate: waits for the release check, then shows the update-required page or its
// child, and after the child's first frame opens at most one dialog over it.
Item {
    id: screen
    property Component child

    ReleaseGateScreenState {
        id: gateState
        objectName: "gateState"
        // A dialog's file is loaded only when the gate asks for it: most starts open none.
        onNoticeDialogRequested: (request) => Dialogs.open(Qt.createComponent("GateNoticeDialog.qml"), screen, request)
        onUpdateAvailableDialogRequested: (request) => Dialogs.open(Qt.createComponent("UpdateAvailableDialog.qml"), screen, request)
    }

    Loader {
        anchors.fill: parent
        active: !gateState.gateChecked
        sourceComponent: GateWaitingView {}
    }

    Loader {
        anchors.fill: parent
        active: gateState.gateChecked && gateState.blocked
        sourceComponent: UpdateRequiredView {}
        onLoaded: {
            const view = item as UpdateRequiredView
            view.gate = Qt.binding(() => gateState.gate)
            view.message = Qt.binding(() => gateState.updateRequiredMessage)
            view.downloadRequested.connect(gateState.downloadLatest)
        }
    }

    // The child is made while the check runs, a slice between frames, so that it can be shown
    // on the frame the answer arrives; an answer that comes first finishes it at once.
    Loader {
        anchors.fill: parent
        active: !gateState.blocked
        asynchronous: !gateState.gateChecked
        visible: gateState.gateChecked
        sourceComponent: screen.child
    }

    Connections {
        target: screen.Window.window
        enabled: gateState.dialogsScheduled
        function onFrameSwapped() { gateState.showGateDialogs() }
    }
}
