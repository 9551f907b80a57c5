import QtQuick
import QtQuick.Layouts
import Corvanta.App

// A member's next steps on the status card: the membership dialog, and managing the
// membership under the server's label, which gets the rest of the row (and is cut short there).
RowLayout {
    id: actions
    required property MembershipStatusCardModel model

    spacing: 10

    MembershipFilledButton {
        objectName: "switchToAnnualButton"
        text: "연간으로 변경"
        onClicked: actions.model.openMembership()
    }
    MembershipOutlinedButton {
        objectName: "cardManageButton"
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        text: actions.model.actionLabel
        onClicked: actions.model.manage()
    }
    Item { Layout.fillWidth: true }
}
