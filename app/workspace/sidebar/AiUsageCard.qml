import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The AI time and note meters and the membership footnote.
ColumnLayout {
    id: card
    property WorkspaceSidebarModel model

    spacing: 0

    UsageMeter {
        objectName: "aiTimeMeter"
        Layout.fillWidth: true
        label: "AI 잔여시간"
        valueText: card.model.timeValue
        detailText: card.model.timeDetail
        ratio: card.model.timeRatio
        color: Theme.usageAccent
    }

    UsageMeter {
        objectName: "aiNoteMeter"
        Layout.fillWidth: true
        Layout.topMargin: 12
        label: "AI 노트 생성"
        valueText: card.model.noteValue
        detailText: card.model.noteDetail
        ratio: card.model.noteRatio
        color: Theme.usageAccent
    }

    UsageFootnote {
        objectName: "membershipFootnote"
        Layout.fillWidth: true
        Layout.topMargin: 8
        text: card.model.footnoteMarkup
        rich: true
        tappable: true
        onTapped: card.model.openMembership()
    }
}
