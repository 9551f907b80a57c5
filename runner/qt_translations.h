#pragma once

class QCoreApplication;

// Qt's own texts (the file dialog's "Look in", "File name", "Cancel", ...) in Korean, as the
// rest of the program speaks whatever the system's language: Qt's Korean catalogue, with the
// catalogues of its modules that it names. False, and Qt's English, when it is not installed.
bool installQtKoreanTranslations(QCoreApplication &application);
