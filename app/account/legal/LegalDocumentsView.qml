import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The terms of service and the privacy policy side by side, each scrolling on its own. The
// close button is the view's only way out: it raises `close`.
Item {
    id: view
    signal close()

    // The page with rounded corners; the white header carries the top ones.
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "#F5F6F8"
    }

    Rectangle {
        id: header
        width: parent.width
        height: 56
        radius: 12
        color: Theme.surface

        // Square bottom corners, and the line under the bar.
        Rectangle {
            y: parent.height / 2
            width: parent.width
            height: parent.height / 2
            color: Theme.surface
        }
        Rectangle {
            y: parent.height - 1
            width: parent.width
            height: 1
            color: Theme.line
        }

        PlainText {
            objectName: "legalHeaderTitle"
            anchors.left: parent.left
            anchors.leftMargin: 22
            anchors.right: badge.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "이용약관 및 개인정보 처리방침"
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Theme.weightBlack
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        LegalDialogBadge {
            id: badge
            anchors.right: closeButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "설정"
        }

        DialogIconButton {
            id: closeButton
            objectName: "legalClose"
            anchors.right: parent.right
            anchors.rightMargin: 22
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            glyph: "\ue5cd"
            glyphSize: 24
            tip: "닫기"
            onClicked: view.close()
        }
    }

    Item {
        id: area
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BoxShadow {
            anchors.fill: card
            offsetY: 18
            color: "#1A000000"
            radius: 10
            blurRadius: 48
            boxOpaque: true
        }

        Rectangle {
            id: card
            objectName: "legalCard"
            anchors.centerIn: parent
            width: Math.min(1020, area.width)
            height: Math.min(600, area.height)
            radius: 10
            color: Theme.surface
            // Keeps the documents' shadows inside; their own outer corners follow the radius.
            clip: true

            Rectangle {
                id: introBand
                width: parent.width
                height: intro.implicitHeight + 42
                color: "transparent"

                Column {
                    id: intro
                    x: 30
                    y: 24
                    width: parent.width - 60
                    spacing: 8

                    PlainText {
                        width: parent.width
                        text: "약관 보기"
                        color: Theme.heading
                        font.family: Theme.fontFamily
                        font.pixelSize: 30
                        font.weight: Theme.weightBlack
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Math.round(30 * 1.15)
                    }
                    PlainText {
                        width: parent.width
                        text: "이용약관과 개인정보 처리방침을 한 화면에서 확인합니다."
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Theme.weightExtraBold
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Math.round(14 * 1.45)
                        wrapMode: Text.Wrap
                    }
                }

                Rectangle {
                    y: parent.height - 1
                    width: parent.width
                    height: 1
                    color: Theme.settingsDivider
                }
            }

            Item {
                id: documents
                anchors.top: introBand.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom

                LegalDocumentCard {
                    objectName: "termsDocument"
                    width: (documents.width - 1) / 2
                    height: documents.height
                    title: LegalDocuments.termsTitle
                    sections: LegalDocuments.termsSections
                    shadowTowardRight: true
                }

                Rectangle {
                    x: (documents.width - 1) / 2
                    width: 1
                    height: documents.height
                    color: Theme.line
                }

                LegalDocumentCard {
                    objectName: "privacyDocument"
                    x: (documents.width - 1) / 2 + 1
                    width: (documents.width - 1) / 2
                    height: documents.height
                    title: LegalDocuments.privacyTitle
                    intro: LegalDocuments.privacyIntro
                    sections: LegalDocuments.privacySections
                    shadowTowardLeft: true
                }
            }

            // The border on top, so that nothing inside covers it.
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: "transparent"
                border.width: 1
                border.color: Theme.line
            }
        }
    }
}
