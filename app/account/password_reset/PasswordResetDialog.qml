pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The password reset dialog: e-mail (step 1), the six-digit code (step 2), the new password
// (step 3).
AccountDialogFrame {
    id: dialog
    required property PasswordResetDialogState dialogState
    readonly property PasswordResetDialogState s: dialogState

    objectName: "passwordResetDialog"
    columnBottomPadding: 26

    Connections {
        target: dialog.s
        function onCloseRequested() { dialog.close() }
        // After the step's boxes are laid out.
        // The Qt 6.4 linter takes Qt.callLater for a property that may not be a method.
        function onFocusRequested(index) { Qt.callLater(dialog.focusBox, index) } // qmllint disable type
    }

    function focusBox(index) {
        const box = codeBoxes.itemAt(index)
        if (box)
            box.forceActiveFocus()
    }

    Item {
        width: parent.width
        height: 32

        DialogIconButton {
            objectName: "resetBack"
            visible: dialog.s.step > 1
            enabled: !dialog.s.busy
            glyph: "\ue2ea"
            glyphSize: 17
            tip: "뒤로"
            // The Qt 6.4 linter knows Qt.application only as QtQml has it, without the layout direction.
            mirrorGlyph: Qt.application.layoutDirection === Qt.RightToLeft // qmllint disable type
            onClicked: dialog.s.goBack()
        }

        DialogIconButton {
            objectName: "resetClose"
            anchors.right: parent.right
            glyph: "\ue5cd"
            glyphSize: 20
            tip: "닫기"
            onClicked: dialog.close()
        }
    }

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 60
        height: 60
        source: "qrc:/assets/logo-transparent.png"
        sourceSize.width: 120
        sourceSize.height: 120
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
    Item { width: 1; height: 12 }
    DialogStepLabel { objectName: "resetStepLabel"; width: parent.width; text: dialog.s.stepLabel }
    Item { width: 1; height: 8 }

    // Step 1: the e-mail that receives the code.
    Column {
        objectName: "resetStep1"
        width: parent.width
        visible: dialog.s.step === 1

        ResetStepTitle { width: parent.width; text: "비밀번호를\n잃어버리셨습니까?" }
        Item { width: 1; height: 11 }
        ResetStepSubtitle { width: parent.width; text: "가입한 이메일 주소를 입력하면\n6자리 인증번호를 보내드립니다." }
        Item { width: 1; height: 18 }
        DialogTextField {
            objectName: "resetEmailField"
            width: parent.width
            verticalPadding: 16
            hint: "이메일 주소"
            keyboardType: "email"
            textInputAction: "done"
            prefixGlyph: "\ue0e1"
            text: dialog.s.email
            onTextEdited: dialog.s.email = text
            onSubmitted: dialog.s.requestCode()
        }
        DialogErrorLine { width: parent.width; text: dialog.s.errorText }
        Item { width: 1; height: 18 }
        ResetPrimaryButton {
            objectName: "resetRequestCode"
            width: parent.width
            text: "인증번호 받기"
            busy: dialog.s.busy
            enabled: !dialog.s.busy
            onClicked: dialog.s.requestCode()
        }
    }

    // Step 2: the code.
    Column {
        objectName: "resetStep2"
        width: parent.width
        visible: dialog.s.step === 2

        ResetStepTitle { width: parent.width; text: "인증번호를\n입력해주세요." }
        Item { width: 1; height: 11 }
        ResetStepSubtitle { objectName: "resetCodeSent"; width: parent.width; text: dialog.s.codeSentText }
        Item { width: 1; height: 22 }
        Row {
            width: parent.width
            spacing: 8

            Repeater {
                id: codeBoxes
                model: 6
                CodeBox {
                    objectName: "codeBox" + index
                    dialogState: dialog.s
                    width: (parent.width - 5 * 8) / 6
                }
            }
        }
        DialogErrorLine { width: parent.width; text: dialog.s.errorText }
        Item { width: 1; height: 18 }
        ResetPrimaryButton {
            objectName: "resetVerify"
            width: parent.width
            text: "확인"
            busy: dialog.s.busy
            enabled: !dialog.s.busy
            onClicked: dialog.s.verifyCode()
        }
        Item { width: 1; height: 10 }
        DialogTextButton {
            objectName: "resetResend"
            anchors.horizontalCenter: parent.horizontalCenter
            text: dialog.s.resendLabel
            enabled: !dialog.s.resending && !dialog.s.busy
            onClicked: dialog.s.resendCode()
        }
    }

    // Step 3: the new password.
    Column {
        objectName: "resetStep3"
        width: parent.width
        visible: dialog.s.step === 3

        ResetStepTitle { width: parent.width; text: "새 비밀번호를\n설정해주세요." }
        Item { width: 1; height: 11 }
        ResetStepSubtitle { width: parent.width; text: "앞으로 로그인할 때 사용할\n새 비밀번호를 입력해주세요." }
        Item { width: 1; height: 18 }
        DialogTextField {
            objectName: "resetPasswordField"
            width: parent.width
            verticalPadding: 16
            hint: "새 비밀번호"
            textInputAction: "next"
            prefixGlyph: "\ue899"
            eyeToggle: true
            obscureText: dialog.s.obscurePassword
            onEyeToggled: dialog.s.obscurePassword = !dialog.s.obscurePassword
            text: dialog.s.password
            onTextEdited: dialog.s.password = text
        }
        Item { width: 1; height: 10 }
        DialogTextField {
            objectName: "resetConfirmField"
            width: parent.width
            verticalPadding: 16
            hint: "비밀번호 확인"
            textInputAction: "done"
            prefixGlyph: "\ue899"
            eyeToggle: true
            obscureText: dialog.s.obscureConfirm
            onEyeToggled: dialog.s.obscureConfirm = !dialog.s.obscureConfirm
            text: dialog.s.confirm
            onTextEdited: dialog.s.confirm = text
            onSubmitted: dialog.s.resetPassword()
        }
        Item { width: 1; height: 14 }
        Column {
            spacing: 8
            PasswordRuleRow { objectName: "ruleLength"; label: "8자 이상"; met: dialog.s.lengthRuleMet }
            PasswordRuleRow { objectName: "ruleDigit"; label: "숫자 포함"; met: dialog.s.digitRuleMet }
            PasswordRuleRow { objectName: "ruleSpecial"; label: "특수문자 포함"; met: dialog.s.specialRuleMet }
        }
        DialogErrorLine { width: parent.width; text: dialog.s.errorText }
        Item { width: 1; height: 18 }
        ResetPrimaryButton {
            objectName: "resetSubmit"
            width: parent.width
            text: "새 비밀번호 설정하기"
            busy: dialog.s.busy
            enabled: !dialog.s.busy
            onClicked: dialog.s.resetPassword()
        }
    }
}
