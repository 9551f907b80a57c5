#include "profile_image_chooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWindow>

#include "log_categories.h"

namespace {

// The dialog's type column. Qt's Korean translations leave its words ("Folder") in English, and
// a file's type would follow the program's English locale; the dialog lists folders and
// pictures only.
class KoreanFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QStringLiteral("폴더");
        const QString suffix = info.suffix().toLower();
        if (suffix == QLatin1String("png"))
            return QStringLiteral("PNG 이미지");
        if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
            return QStringLiteral("JPEG 이미지");
        return suffix.isEmpty() ? QStringLiteral("파일") : suffix.toUpper() + QStringLiteral(" 파일");
    }
};

// Where people keep pictures; their home when that folder does not exist.
QString startFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

} // namespace

bool isProfileImageFileName(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

void FileDialogProfileImageChooser::choose(QWindow *parent, Done done)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qCWarning(lcHostChannels) << "the profile picture dialog needs a widget application; nothing was picked";
        done(std::nullopt);
        return;
    }
    auto *dialog = new QFileDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("프로필 사진 선택"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Bracket patterns keep the filter case-insensitive in Qt's own dialog and in native ones.
    dialog->setNameFilter(QStringLiteral("PNG, JPEG 이미지 (*.[pP][nN][gG] *.[jJ][pP][gG] *.[jJ][pP][eE][gG])"));
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    // The dialog does not own its provider: one for the program's life outlives every dialog.
    static KoreanFileTypes fileTypes;
    dialog->setIconProvider(&fileTypes);
    dialog->setDirectory(startFolder());
    dialog->setWindowModality(Qt::WindowModal);
    if (parent) {
        dialog->winId(); // creates the native window so that it can be tied to the parent
        if (QWindow *handle = dialog->windowHandle())
            handle->setTransientParent(parent);
    }
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int code) {
        const QStringList files = dialog->selectedFiles();
        // A typed-in name can get past the filter; only picture files count as picked.
        if (code != QDialog::Accepted || files.isEmpty() || !isProfileImageFileName(files.first()))
            done(std::nullopt);
        else
            done(files.first());
    });
    dialog->open();
}
