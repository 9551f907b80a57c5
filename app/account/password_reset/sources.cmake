# The three-step password reset dialog.
corvanta_app_sources(
  CXX password_reset_dialog.cpp
      password_reset_dialog.h
      password_reset_dialog_state.cpp
      password_reset_dialog_state.h
  QML CodeBox.qml
      PasswordResetDialog.qml
      PasswordRuleRow.qml
      ResetPrimaryButton.qml
      ResetStepSubtitle.qml
      ResetStepTitle.qml)
