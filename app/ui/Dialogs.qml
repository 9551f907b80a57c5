pragma Singleton
import QtQuick

// How a view shows the dialog a state object asked for with a DialogRequest: the one way every
// dialog opens.
QtObject {
    // Makes a dialog (a ModalCard) from `component` over `host` for `request`, with the request's
    // dialog state when it has one and any further initial properties, and opens it. The dialog
    // answers the request and goes once closed.
    function open(component, host, request, properties) {
        const initial = { request: request, destroyOnClose: true }
        if (request.dialogState)
            initial.dialogState = request.dialogState
        const dialog = component.createObject(host, Object.assign(initial, properties || {}))
        dialog.open()
        return dialog
    }
}
