import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The account block's meters: AI usage (or the notice that the free allowance is used up),
// cloud storage and, when the account is to be deleted, the countdown.
ColumnLayout {
    id: card
    property WorkspaceSidebarModel model

    spacing: 0

    AiUsageCard {
        Layout.fillWidth: true
        visible: !card.model.freeBenefitEnded
        model: card.model
    }

    FreeBenefitEndedCard {
        Layout.fillWidth: true
        visible: card.model.freeBenefitEnded
        onOpenMembership: card.model.openMembership()
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 14
        Layout.bottomMargin: 14
        implicitHeight: 1
        color: "#1AFFFFFF"
    }

    UsageMeter {
        objectName: "storageMeter"
        Layout.fillWidth: true
        label: "클라우드 저장공간"
        valueText: card.model.storageValue
        detailText: card.model.storageDetail
        ratio: card.model.storageRatio
        color: Theme.storageAccent
    }

    DataDeletionNotice {
        Layout.fillWidth: true
        Layout.topMargin: 8
        visible: card.model.deletionNotice !== ""
        text: card.model.deletionNotice
    }
}
