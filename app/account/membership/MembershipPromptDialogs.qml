import QtQuick
import Corvanta.App

// Shows the dialogs a MembershipPrompts asks for, over the window. They belong to this item,
// so they go away with the dialog or card that placed it.
Item {
    id: host
    required property MembershipPrompts prompts

    Connections {
        target: host.prompts
        function onInfoRequested(request) {
            infoDialog.createObject(host, { request: request, title: request.title, message: request.message }).open()
        }
        function onManageConfirmationRequested(request, refund) {
            manageDialog.createObject(host, { request: request, title: request.title, message: request.message,
                                              confirmLabel: request.title,
                                              confirmColor: refund ? Theme.error : Theme.ink }).open()
        }
        function onPlanChangeConfirmationRequested(request, texts) {
            planChangeDialog.createObject(host, { request: request, texts: texts }).open()
        }
        function onStoreDialogRequested(request) {
            manageDialog.createObject(host, { request: request, title: request.title, message: request.message,
                                              confirmLabel: "Play Store 열기" }).open()
        }
    }

    MembershipProgressDialog {
        visible: host.prompts.progressShown
    }

    Component {
        id: infoDialog
        MessageDialog {
            property DialogRequest request
            objectName: "membershipInfoDialog"
            destroyOnClose: true
            onClosed: request.answer()
        }
    }

    Component {
        id: manageDialog
        MessageDialog {
            property DialogRequest request
            objectName: "membershipConfirmDialog"
            cancelLabel: "닫기"
            destroyOnClose: true
            onConfirmed: request.answer(true)
            onClosed: request.answer(false)
        }
    }

    Component {
        id: planChangeDialog
        PlanChangeConfirmDialog {
            destroyOnClose: true
        }
    }
}
