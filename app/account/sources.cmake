# What the account dialogs share: the account backend, the field rules, the dialog frame and its parts.
corvanta_app_sources(
  CXX account_backend.cpp
      account_backend.h
      account_rules.cpp
      account_rules.h
  QML AccountDialogFrame.qml
      DialogErrorLine.qml
      DialogFieldLabel.qml
      DialogHeading.qml
      DialogPrimaryButton.qml
      DialogStatusLine.qml
      DialogStepLabel.qml
      DialogSubtitle.qml
      DialogTextButton.qml
      DialogTextField.qml)
