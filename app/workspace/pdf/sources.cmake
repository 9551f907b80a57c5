# Saving a PDF and reporting where it went.
corvanta_app_sources(
  CXX pdf_export_report.cpp
      pdf_export_report.h
      pdf_exporter.cpp
      pdf_exporter.h
  QML PdfResultDialog.qml
      PdfSaveButton.qml)
