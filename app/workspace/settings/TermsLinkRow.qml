import QtQuick
import QtQuick.Layouts
import Corvanta.App

// Where the terms and the privacy policy are.
RowLayout {
    id: row
    signal showTerms()

    spacing: 16

    PlainText {
        Layout.fillWidth: true
        text: "이용약관과 개인정보 처리방침을 확인할 수 있습니다."
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Theme.weightExtraBold
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.round(13 * 1.55)
        wrapMode: Text.Wrap
    }
    SettingsSmallButton {
        objectName: "showTermsButton"
        Layout.minimumWidth: implicitWidth
        text: "약관 보기"
        onClicked: row.showTerms()
    }
}
