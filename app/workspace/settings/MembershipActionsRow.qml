import QtQuick
import Corvanta.App

// A member's next steps on the status card: the membership dialog, and managing the
// membership under the server's label. The label shows whole while the row has room for it
// (its width rounded up to a whole pixel, so that no fraction cuts it) and is cut short only
// when it is longer than all the row has left.
Row {
    id: actions
    required property MembershipStatusCardModel model

    spacing: 10

    MembershipFilledButton {
        id: switchToAnnual
        objectName: "switchToAnnualButton"
        text: "연간으로 변경"
        onClicked: actions.model.openMembership()
    }
    MembershipOutlinedButton {
        objectName: "cardManageButton"
        width: Math.max(0, Math.min(Math.ceil(implicitWidth), actions.width - switchToAnnual.width - actions.spacing))
        text: actions.model.actionLabel
        onClicked: actions.model.manage()
    }
}
