import Corvanta.App

// The outcome of a PDF export (saved with its path, or the failure), answering its request once
// closed.
MessageDialog {
    objectName: "pdfResultDialog"
}
