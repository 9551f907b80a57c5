# The terms of service and privacy policy.
corvanta_app_sources(
  CXX legal_documents.cpp
      legal_documents.h
  QML LegalDialogBadge.qml
      LegalDocumentCard.qml
      LegalDocumentsView.qml
      LegalSectionBox.qml
      TermsDialog.qml)
