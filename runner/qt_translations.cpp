#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "log_categories.h"

bool installQtKoreanTranslations(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qt"), QStringLiteral("_"),
                          folder)) {
        qCWarning(lcHost) << "Qt's Korean translations are not installed in" << folder << "; Qt's dialogs stay English";
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
