import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The terms view in a dialog of its own: no surface of its own, 76 in from the window's sides
// and 58 from its top and bottom.
ModalCard {
    id: dialog
    objectName: "termsDialog"

    width: parent ? parent.width - 152 : 0
    height: parent ? parent.height - 116 : 0
    background: Item {}

    contentItem: LegalDocumentsView {
        objectName: "legalDocumentsView"
        onClose: dialog.close()
    }
}
