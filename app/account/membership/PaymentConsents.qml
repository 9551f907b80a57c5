pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The required consents of the payment under "전체 동의".
Rectangle {
    id: block
    required property MembershipDialogState dialogState

    implicitHeight: rows.implicitHeight + 32
    radius: 14
    color: Theme.membershipCard

    ColumnLayout {
        id: rows
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 0

        ConsentCheckRow {
            objectName: "consentAll"
            Layout.fillWidth: true
            title: "전체 동의"
            strong: true
            value: block.dialogState.consentsAccepted
            onClicked: block.dialogState.setAllConsents(!value)
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 22
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: Theme.membershipLine
            }
        }
        Repeater {
            model: block.dialogState.consents

            ConsentCheckRow {
                required property var model
                objectName: "consent" + model.key
                Layout.fillWidth: true
                title: model.title
                description: model.description
                value: model.checked
                onClicked: block.dialogState.toggleConsent(model.key)
            }
        }
    }
}
