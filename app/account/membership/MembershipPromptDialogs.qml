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
            Dialogs.open(infoDialog, host, request)
        }
        function onManageConfirmationRequested(request, refund) {
            Dialogs.open(manageDialog, host, request, { confirmLabel: request.title,
                                                        confirmColor: refund ? Theme.error : Theme.ink })
        }
        function onPlanChangeConfirmationRequested(request, texts) {
            Dialogs.open(planChangeDialog, host, request, { texts: texts })
        }
        function onStoreDialogRequested(request) {
            Dialogs.open(manageDialog, host, request, { confirmLabel: "Play Store 열기" })
        }
    }

    MembershipProgressDialog {
        visible: host.prompts.progressShown
    }

    Component {
        id: infoDialog
        MessageDialog {
            objectName: "membershipInfoDialog"
        }
    }

    Component {
        id: manageDialog
        MessageDialog {
            objectName: "membershipConfirmDialog"
            cancelLabel: "닫기"
            onConfirmed: request.answer(true)
            answer: false
        }
    }

    Component {
        id: planChangeDialog
        PlanChangeConfirmDialog {}
    }
}
