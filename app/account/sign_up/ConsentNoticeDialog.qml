import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The short text behind a consent's "보기": a title, the body scrolling in 420 of width, and
// "확인". Made with createObject and destroyed once closed.
ModalCard {
    id: dialog
    property string title
    property string body

    cornerRadius: 10
    defaultButton: confirmButton

    onClosed: dialog.destroy()

    contentItem: ColumnLayout {
        spacing: 0

        PlainText {
            objectName: "consentNoticeTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 24
            text: dialog.title
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 24
            font.weight: Theme.weightBlack
        }

        Flickable {
            id: scroller
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 16
            Layout.preferredWidth: Math.min(420, (dialog.parent ? dialog.parent.width : 528) - 108)
            Layout.preferredHeight: Math.min(body.implicitHeight,
                                             (dialog.parent ? dialog.parent.height : 400) - 220)
            contentWidth: width
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            PlainText {
                id: body
                objectName: "consentNoticeBody"
                width: scroller.width
                text: dialog.body
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Theme.weightSemiBold
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(13 * 1.6)
                wrapMode: Text.Wrap
            }
        }

        DialogTextButton {
            id: confirmButton
            objectName: "consentNoticeConfirm"
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: 24
            Layout.topMargin: 24
            Layout.bottomMargin: 24
            text: "확인"
            tint: Theme.primary
            font.pixelSize: 14
            font.weight: Theme.weightBlack
            onClicked: dialog.close()
        }
    }
}
