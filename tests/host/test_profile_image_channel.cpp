#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWindow>

#include "channel_harness.h"
#include "channels/channel_names.h"
#include "channels/profile_image_channel.h"
#include "qt_translations.h"

using engine::MethodReply;
using engine::Value;

namespace {

// Stands for the user: picks the given path (or cancels) when asked.
class FakeChooser : public ProfileImageChooser {
public:
    std::optional<QString> pick;
    QWindow *askedOver = nullptr;
    int asked = 0;

    void choose(QWindow *parent, Done done) override
    {
        ++asked;
        askedOver = parent;
        done(pick);
    }
};

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(file.fileName()));
    file.write(content);
    return file.fileName();
}

QFileDialog *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestProfileImageChannel : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QWindow window;

    MethodReply pickWith(const std::shared_ptr<ProfileImageChooser> &chooser)
    {
        ChannelHarness link;
        engine::MethodChannel(&link.host, channel_names::profileImage)
            .setMethodCallHandler(profileImageChannelHandler(&window, chooser));
        const auto reply = callAndWait(&link.app, channel_names::profileImage, "pickProfileImage");
        if (!reply)
            qFatal("no answer");
        return *reply;
    }

private slots:
    void initTestCase()
    {
        // Qt's own dialog, whatever desktop the test runs on, so that the test can fill it in.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void cleanup()
    {
        while (QFileDialog *left = openDialog()) {
            left->reject();
            QCoreApplication::processEvents();
        }
    }

    void pickedFileAnswersBytesAndTypeFromItsExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("extension");
        QTest::newRow("Photo.PNG") << "Photo.PNG" << "image/png" << "png";
        QTest::newRow("photo.png") << "photo.png" << "image/png" << "png";
        QTest::newRow("photo.JPEG") << "photo.JPEG" << "image/jpeg" << "jpg";
        QTest::newRow("face.jpg") << "face.jpg" << "image/jpeg" << "jpg";
        QTest::newRow("한글 사진.Jpeg") << "한글 사진.Jpeg" << "image/jpeg" << "jpg";
    }

    void pickedFileAnswersBytesAndTypeFromItsExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, contentType);
        QFETCH(QString, extension);
        const QByteArray content("\x89PNG\r\n\x1a\n\x00\x01\xff", 11);
        auto chooser = std::make_shared<FakeChooser>();
        chooser->pick = writeFile(dir, name, content);

        const MethodReply reply = pickWith(chooser);
        QCOMPARE(reply.kind, MethodReply::Kind::Success);
        QCOMPARE(chooser->askedOver, &window);
        const engine::ValueMap *map = reply.result.asMap();
        QVERIFY(map && map->size() == 3);
        QCOMPARE(*reply.result.find("bytes"), Value(engine::Bytes(content.begin(), content.end())));
        QCOMPARE(*reply.result.find("contentType"), Value(contentType.toStdString()));
        QCOMPARE(*reply.result.find("extension"), Value(extension.toStdString()));
    }

    void cancellingAnswersNull()
    {
        auto chooser = std::make_shared<FakeChooser>();
        const MethodReply reply = pickWith(chooser);
        QCOMPARE(reply.kind, MethodReply::Kind::Success);
        QVERIFY(reply.result.isNull());
        QCOMPARE(chooser->asked, 1);
    }

    void unreadableFileIsProfileImageReadFailed()
    {
        auto chooser = std::make_shared<FakeChooser>();
        chooser->pick = dir.filePath(QStringLiteral("vanished.png"));
        const MethodReply reply = pickWith(chooser);
        QCOMPARE(reply.kind, MethodReply::Kind::Error);
        QCOMPARE(reply.error.code, std::string("profile_image_read_failed"));
        QCOMPARE(reply.error.message, std::string("프로필 사진을 읽지 못했습니다."));
        QVERIFY(reply.error.details.isString() && !reply.error.details.asString()->empty());
    }

    void unknownMethodIsNotImplemented()
    {
        ChannelHarness link;
        auto chooser = std::make_shared<FakeChooser>();
        engine::MethodChannel(&link.host, channel_names::profileImage)
            .setMethodCallHandler(profileImageChannelHandler(&window, chooser));
        QCOMPARE(callAndWait(&link.app, channel_names::profileImage, "pickFile")->kind,
                 MethodReply::Kind::NotImplemented);
        QCOMPARE(chooser->asked, 0);
    }

    void onlyPictureNamesArePickable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pickable");
        for (const char *name : {"a.png", "a.PNG", "a.jpg", "a.JPG", "a.jpeg", "a.JpEg", "/x/y.z/b.png"})
            QTest::newRow(name) << QString::fromUtf8(name) << true;
        for (const char *name : {"a.gif", "a.png.txt", "png", "a.", "a.jpe", "a.webp", ""})
            QTest::newRow(name) << QString::fromUtf8(name) << false;
    }

    void onlyPictureNamesArePickable()
    {
        QFETCH(QString, name);
        QFETCH(bool, pickable);
        QCOMPARE(isProfileImageFileName(name), pickable);
    }

    // The real dialog, driven as a user would: it is window-modal over the window, shows only
    // pictures, and its outcome becomes the answer.
    void fileDialogIsModalOverTheWindowAndAnswersThePick_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("answersPicture");
        QTest::newRow("picks a picture") << "Picked.PNG" << true << true;
        QTest::newRow("cancels") << "Picked.PNG" << false << false;
        QTest::newRow("types a name that is not a picture") << "notes.txt" << true << false;
    }

    void fileDialogIsModalOverTheWindowAndAnswersThePick()
    {
        QFETCH(QString, name);
        QFETCH(bool, accept);
        QFETCH(bool, answersPicture);
        const QString path = writeFile(dir, name, QByteArray("picture"));
        window.show();
        ChannelHarness link;
        engine::MethodChannel(&link.host, channel_names::profileImage)
            .setMethodCallHandler(profileImageChannelHandler(&window));
        std::optional<MethodReply> reply;
        engine::MethodChannel(&link.app, channel_names::profileImage)
            .invokeMethod("pickProfileImage", {}, [&](const MethodReply &r) { reply = r; });

        QTRY_VERIFY(openDialog() != nullptr);
        QFileDialog *dialog = openDialog();
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QVERIFY(dialog->windowHandle());
        QCOMPARE(dialog->windowHandle()->transientParent(), &window);
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QVERIFY(dialog->nameFilters().size() == 1);
        QTest::qWait(50);
        QVERIFY(!reply); // answered only when the dialog closes

        auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameEdit);
        nameEdit->setText(path); // as typed, so that a name the filter hides can be tried too
        QDialog *asDialog = dialog; // accept() is public on QDialog
        if (accept)
            asDialog->accept();
        else
            asDialog->reject();
        QTRY_VERIFY(reply.has_value());
        QCOMPARE(reply->kind, MethodReply::Kind::Success);
        if (answersPicture) {
            QCOMPARE(*reply->result.find("bytes"), Value(engine::Bytes{'p', 'i', 'c', 't', 'u', 'r', 'e'}));
            QCOMPARE(*reply->result.find("extension"), Value("png"));
        } else {
            QVERIFY(reply->result.isNull());
        }
        QTRY_VERIFY(openDialog() == nullptr);
    }

    // It opens where people keep pictures (the XDG pictures folder), or in their home when that
    // folder is missing, never in the program's working folder.
    void fileDialogOpensInThePicturesFolderElseHome_data()
    {
        QTest::addColumn<bool>("picturesExist");
        QTest::newRow("pictures folder") << true;
        QTest::newRow("no pictures folder") << false;
    }

    void fileDialogOpensInThePicturesFolderElseHome()
    {
        QFETCH(bool, picturesExist);
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".config")));
        QFile userDirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(userDirs.open(QIODevice::WriteOnly));
        userDirs.write("XDG_PICTURES_DIR=\"$HOME/사진\"\n");
        userDirs.close();
        if (picturesExist)
            QVERIFY(QDir(home.path()).mkdir(QStringLiteral("사진")));
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        qputenv("HOME", home.path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");

        FileDialogProfileImageChooser().choose(&window, [](std::optional<QString>) {});
        QTRY_VERIFY(openDialog() != nullptr);
        const QString expected = picturesExist ? home.filePath(QStringLiteral("사진")) : home.path();
        QCOMPARE(openDialog()->directory().absolutePath(), QDir(expected).absolutePath());
    }

    // The type column names folders and pictures in Korean.
    void fileDialogTypeColumnSpeaksKorean_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("folder") << "여름 사진" << "폴더";
        QTest::newRow("png") << "face.png" << "PNG 이미지";
        QTest::newRow("PNG") << "FACE.PNG" << "PNG 이미지";
        QTest::newRow("jpg") << "face.jpg" << "JPEG 이미지";
        QTest::newRow("jpeg") << "face.Jpeg" << "JPEG 이미지";
    }

    void fileDialogTypeColumnSpeaksKorean()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        if (name.contains(QLatin1Char('.')))
            writeFile(folder, name, QByteArray("picture"));
        else
            QVERIFY(QDir(folder.path()).mkdir(name));
        window.show();
        FileDialogProfileImageChooser().choose(&window, [](std::optional<QString>) {});
        QTRY_VERIFY(openDialog() != nullptr);
        QFileDialog *dialog = openDialog();
        dialog->setDirectory(folder.path());
        auto *model = dialog->findChild<QFileSystemModel *>();
        QVERIFY(model);
        const int typeColumn = 2;
        QTRY_COMPARE(model->index(path, typeColumn).data().toString(), type);
    }

    // Qt's own words in the dialog are Korean once the program's start has loaded Qt's
    // translations (last: they stay for the rest of the run).
    void fileDialogSpeaksKorean()
    {
        QVERIFY(installQtKoreanTranslations(*QCoreApplication::instance()));
        window.show();
        FileDialogProfileImageChooser().choose(&window, [](std::optional<QString>) {});
        QTRY_VERIFY(openDialog() != nullptr);
        QFileDialog *dialog = openDialog();
        const auto label = [dialog](const char *name) {
            auto *found = dialog->findChild<QLabel *>(QString::fromLatin1(name));
            return found ? found->text() : QString();
        };
        QCOMPARE(label("lookInLabel"), QStringLiteral("다음에서 찾기:"));
        QCOMPARE(label("fileNameLabel"), QStringLiteral("파일 이름(&N):"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(buttons && buttons->button(QDialogButtonBox::Cancel));
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("취소"));
    }
};

QTEST_MAIN(TestProfileImageChannel)
#include "test_profile_image_channel.moc"
