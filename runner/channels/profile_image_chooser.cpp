#include "profile_image_chooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QWindow>

#include "log_categories.h"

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
