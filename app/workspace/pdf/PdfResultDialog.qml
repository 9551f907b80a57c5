import Corvanta.App

// The outcome of a PDF export (saved with its path, or the failure), answering its request once
// closed. Made with createObject over the view that asked.
MessageDialog {
    property DialogRequest request

    objectName: "pdfResultDialog"
    title: request ? request.title : ""
    message: request ? request.message : ""
    destroyOnClose: true
    onClosed: if (request) request.answer()
}
