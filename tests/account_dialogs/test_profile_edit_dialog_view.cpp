#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

#include "dialog_window.h"
#include "fake_account_backend.h"

// The profile editor as drawn: the picture in its circle (and the placeholder when there is
// none or it does not load), the picture badge, the name rule, and the two ways out.
class TestProfileEditDialogView : public QObject {
    Q_OBJECT

    QTemporaryDir pictures;
    std::unique_ptr<DialogWindow> w;
    std::shared_ptr<FakeAccountBackend> backend;

    QQuickItem *item(const char *name) const { return w->find(QString::fromLatin1(name)); }
    QObject *popup() const { return w->root->findChild<QObject *>(QStringLiteral("profileEditDialog")); }

    QString picture(const char *name, QColor colour)
    {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = pictures.filePath(QString::fromLatin1(name));
        image.save(path);
        return QUrl::fromLocalFile(path).toString();
    }

    std::shared_ptr<DialogOutcome<UserProfile>> open(std::optional<QString> avatar)
    {
        auto outcome = watch(editProfile(
            w->root, UserProfile{QStringLiteral("코르반타"), QStringLiteral("Google 로그인"), std::move(avatar)}, backend));
        if (!QTest::qWaitFor([this] { return item("profileNameField") != nullptr; }, 5000))
            qWarning("the profile editor did not appear");
        return outcome;
    }

    QString avatarStatus() const { return w->root->findChild<QQuickItem *>(QStringLiteral("profileAvatarImage"))
                                       ->property("status").toString(); }

private slots:
    void init()
    {
        QVERIFY(pictures.isValid());
        w = std::make_unique<DialogWindow>();
        QVERIFY(w->ready());
        backend = std::make_shared<FakeAccountBackend>();
    }

    void cleanup() { w.reset(); }

    void showsThePictureAndTakesANewOne()
    {
        auto outcome = open(picture("old.png", QColor("#3A7BD5")));
        QTRY_COMPARE(avatarStatus(), QStringLiteral("ready"));
        QVERIFY(!item("profileAvatarPlaceholder"));
        QCOMPARE(item("profileNameField")->property("text").toString(), QStringLiteral("코르반타"));
        QCOMPARE(popup()->property("width").toReal(), 420.0);
        QVERIFY(w->saveScreenshot(QStringLiteral("profile-edit.png")));

        // A click outside does not close it.
        w->clickAt(QPointF(10, 10));
        QTest::qWait(100);
        QVERIFY(!outcome->done);
        QVERIFY(item("profileNameField"));

        const QString fresh = picture("new.png", QColor("#D5553A"));
        backend->pickAnswer = [fresh] { return std::optional(fresh); };
        w->click(item("profilePhotoBadge"));
        QTRY_COMPARE(w->root->findChild<QQuickItem *>(QStringLiteral("profileAvatarImage"))->property("source").toUrl(),
                     QUrl(fresh));
        QTRY_COMPARE(avatarStatus(), QStringLiteral("ready"));
        QCOMPARE(backend->pickRequests, 1);

        QQuickItem *name = item("profileNameField");
        w->click(name);
        QTest::keyClick(w->window.get(), Qt::Key_A, Qt::ControlModifier);
        w->type(QStringLiteral("  Corvanta Kim "));
        // Enter starts nothing.
        QTest::keyClick(w->window.get(), Qt::Key_Return);
        QTest::qWait(50);
        QVERIFY(backend->upsertRequests.isEmpty());
        backend->delay = std::chrono::milliseconds(300);
        w->click(item("profileSave"));
        QTRY_COMPARE(item("profileSave")->property("text").toString(), QStringLiteral("저장 중..."));
        QVERIFY(!item("profileSave")->isEnabled());
        QVERIFY(!item("profileCancel")->isEnabled());
        QVERIFY(!item("profileNameField")->isEnabled());
        QVERIFY(w->saveScreenshot(QStringLiteral("profile-edit-saving.png")));
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->value);
        QCOMPARE(outcome->value->displayName, QStringLiteral("Corvanta Kim"));
        QCOMPARE(outcome->value->signInLabel, QStringLiteral("Google 로그인"));
        QCOMPARE(outcome->value->avatarUrl, std::optional(fresh));
        QCOMPARE(backend->upsertRequests, QStringList{QStringLiteral("Corvanta Kim|") + fresh});
        QTRY_VERIFY(!popup());
    }

    void placeholderWithoutAPictureOrWhenItDoesNotLoad_data()
    {
        QTest::addColumn<std::optional<QString>>("avatar");
        QTest::newRow("none") << std::optional<QString>();
        QTest::newRow("empty") << std::optional(QString());
        QTest::newRow("does not load") << std::optional(QStringLiteral("file:///nonexistent/avatar.png"));
    }

    void placeholderWithoutAPictureOrWhenItDoesNotLoad()
    {
        QFETCH(std::optional<QString>, avatar);
        auto outcome = open(avatar);
        QTRY_VERIFY(avatarStatus() == QLatin1String("none") || avatarStatus() == QLatin1String("error"));
        QVERIFY(item("profileAvatarPlaceholder"));
        QCOMPARE(item("profileAvatarPlaceholder")->property("text").toString(), QStringLiteral("\ue7fd"));
    }

    void blankNameShowsTheRuleAndCancelAnswersNothing()
    {
        auto outcome = open(std::nullopt);
        w->click(item("profileNameField"));
        QTest::keyClick(w->window.get(), Qt::Key_A, Qt::ControlModifier);
        w->type(QStringLiteral("   "));
        w->click(item("profileSave"));
        QTRY_VERIFY(item("profileErrorText"));
        QCOMPARE(item("profileErrorText")->property("text").toString(), QStringLiteral("이름을 입력해주세요."));
        QCOMPARE(item("profileErrorText")->property("color").value<QColor>(), QColor("#B42318"));
        QVERIFY(w->saveScreenshot(QStringLiteral("profile-edit-error.png")));
        w->click(item("profileCancel"));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->value, std::nullopt);
        QVERIFY(backend->upsertRequests.isEmpty());
    }

    void aFailedUploadShowsItsTextAndKeepsThePicture()
    {
        const QString old = picture("old.png", QColor("#3A7BD5"));
        auto outcome = open(old);
        backend->pickAnswer = []() -> std::optional<QString> { throw std::runtime_error("storage refused"); };
        w->click(item("profileChangePhoto"));
        QTRY_VERIFY(item("profileErrorText"));
        QCOMPARE(item("profileErrorText")->property("text").toString(), QStringLiteral("프로필 사진을 업로드하지 못했습니다."));
        QCOMPARE(w->root->findChild<QQuickItem *>(QStringLiteral("profileAvatarImage"))->property("source").toUrl(),
                 QUrl(old));
    }
};

QTEST_MAIN(TestProfileEditDialogView)
#include "test_profile_edit_dialog_view.moc"
