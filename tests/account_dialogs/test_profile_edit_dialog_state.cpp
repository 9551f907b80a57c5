#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "fake_account_backend.h"
#include "account/profile/profile_edit_dialog_state.h"
#include "supabase/errors.h"

// The profile editor's rules: the name rule, what a save sends and answers, the picture
// upload and its failures, and what "취소" hands back.
class TestProfileEditDialogState : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeAccountBackend> backend;
    std::unique_ptr<ProfileEditDialogState> state;
    std::unique_ptr<QSignalSpy> closing;

    void make(UserProfile profile)
    {
        state = std::make_unique<ProfileEditDialogState>(backend, std::move(profile));
        closing = std::make_unique<QSignalSpy>(state.get(), &ProfileEditDialogState::closeRequested);
    }

    static UserProfile profile(std::optional<QString> avatar)
    {
        return UserProfile{QStringLiteral("코르반타"), QStringLiteral("Email 로그인"), std::move(avatar)};
    }

private slots:
    void init()
    {
        backend = std::make_shared<FakeAccountBackend>();
        make(profile(QStringLiteral("http://cloud/old.png")));
    }

    void cleanup()
    {
        closing.reset();
        state.reset();
        backend.reset();
    }

    void startsFromTheProfile()
    {
        QCOMPARE(state->name(), QStringLiteral("코르반타"));
        QCOMPARE(state->avatarUrlText(), QStringLiteral("http://cloud/old.png"));
        QVERIFY(!state->saving());
        QCOMPARE(state->saveLabel(), QStringLiteral("저장"));
    }

    void blankNameIsRefusedWithoutACall_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "   ";
        QTest::newRow("tab and line break") << "\t\n";
    }

    void blankNameIsRefusedWithoutACall()
    {
        QFETCH(QString, name);
        state->setName(name);
        state->save();
        QCOMPARE(state->errorText(), QStringLiteral("이름을 입력해주세요."));
        QVERIFY(!state->saving());
        QTest::qWait(20);
        QVERIFY(backend->upsertRequests.isEmpty());
        QCOMPARE(closing->size(), 0);
    }

    // Saved and answered trimmed; the picture address the profile had is sent again; the
    // sign-in label is kept.
    void saveSendsTheTrimmedNameAndThePicture_data()
    {
        QTest::addColumn<std::optional<QString>>("avatar");
        QTest::addColumn<QString>("sent");
        QTest::newRow("with a picture") << std::optional(QStringLiteral("http://cloud/old.png")) << "새 이름|http://cloud/old.png";
        QTest::newRow("without a picture") << std::optional<QString>() << "새 이름|-";
    }

    void saveSendsTheTrimmedNameAndThePicture()
    {
        QFETCH(std::optional<QString>, avatar);
        QFETCH(QString, sent);
        make(profile(avatar));
        state->setName(QStringLiteral("  새 이름 "));
        state->save();
        QVERIFY(state->saving());
        QCOMPARE(state->saveLabel(), QStringLiteral("저장 중..."));
        // Neither a second save nor a picture change starts meanwhile.
        state->save();
        state->pickAvatar();
        QTRY_COMPARE(closing->size(), 1);
        QCOMPARE(backend->upsertRequests, QStringList{sent});
        QCOMPARE(backend->pickRequests, 0);
        const auto answer = state->answer();
        QVERIFY(answer);
        QCOMPARE(answer->displayName, QStringLiteral("새 이름"));
        QCOMPARE(answer->signInLabel, QStringLiteral("Email 로그인"));
        QCOMPARE(answer->avatarUrl, avatar);
        // A successful save closes with the flag still set.
        QVERIFY(state->saving());
    }

    void aFailedSaveKeepsTheDialogOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("signed out") << "auth";
        QTest::newRow("refused by the database") << "postgrest";
        QTest::newRow("anything else") << "other";
    }

    void aFailedSaveKeepsTheDialogOpen()
    {
        QFETCH(QString, kind);
        backend->upsertAnswer = [kind] {
            if (kind == "auth")
                throw supabase::AuthException("로그인이 필요합니다.");
            if (kind == "postgrest")
                throw supabase::PostgrestException("permission denied");
            throw std::runtime_error("network");
        };
        state->setName(QStringLiteral("새 이름"));
        state->save();
        QTRY_VERIFY(!state->saving());
        // The service's own wording is never shown here.
        QCOMPARE(state->errorText(), QStringLiteral("프로필을 저장하지 못했습니다."));
        QCOMPARE(state->name(), QStringLiteral("새 이름"));
        QCOMPARE(closing->size(), 0);
        QCOMPARE(state->answer(), std::nullopt);
    }

    void anUploadedPictureIsShownAndSavedOnlyWithTheProfile()
    {
        backend->pickAnswer = [] { return std::optional(QStringLiteral("http://cloud/new.png")); };
        state->pickAvatar();
        QVERIFY(state->picking());
        // Saving waits for the upload: it would store the old address.
        state->save();
        QTRY_VERIFY(!state->picking());
        QVERIFY(backend->upsertRequests.isEmpty());
        QCOMPARE(state->avatarUrlText(), QStringLiteral("http://cloud/new.png"));
        state->save();
        QTRY_COMPARE(closing->size(), 1);
        QCOMPARE(backend->upsertRequests, QStringList{QStringLiteral("코르반타|http://cloud/new.png")});
        QCOMPARE(state->answer()->avatarUrl, std::optional(QStringLiteral("http://cloud/new.png")));
    }

    void cancelAfterAnUploadSavesNothing()
    {
        backend->pickAnswer = [] { return std::optional(QStringLiteral("http://cloud/new.png")); };
        state->pickAvatar();
        QTRY_COMPARE(state->avatarUrlText(), QStringLiteral("http://cloud/new.png"));
        state->cancel();
        QCOMPARE(closing->size(), 1);
        QCOMPARE(state->answer(), std::nullopt);
        QTest::qWait(20);
        QVERIFY(backend->upsertRequests.isEmpty());
    }

    void cancelledChoiceChangesNothingButClearsAnEarlierMessage_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("no answer") << std::optional<QString>();
        QTest::newRow("empty address") << std::optional(QString());
    }

    void cancelledChoiceChangesNothingButClearsAnEarlierMessage()
    {
        QFETCH(std::optional<QString>, answer);
        backend->pickAnswer = [answer] { return answer; };
        state->setName(QString());
        state->save();
        QVERIFY(!state->errorText().isEmpty());
        state->pickAvatar();
        QCOMPARE(state->errorText(), QString());
        QTRY_VERIFY(!state->picking());
        QCOMPARE(state->avatarUrlText(), QStringLiteral("http://cloud/old.png"));
        QCOMPARE(state->errorText(), QString());
    }

    void aFailedUploadKeepsThePicture()
    {
        backend->pickAnswer = []() -> std::optional<QString> { throw supabase::StorageException("too large", 413); };
        state->pickAvatar();
        QTRY_VERIFY(!state->picking());
        QCOMPARE(state->errorText(), QStringLiteral("프로필 사진을 업로드하지 못했습니다."));
        QCOMPARE(state->avatarUrlText(), QStringLiteral("http://cloud/old.png"));
        // The dialog stays usable.
        state->save();
        QTRY_COMPARE(closing->size(), 1);
    }

    void cancelIsRefusedWhileSaving()
    {
        state->save();
        state->cancel();
        QTRY_COMPARE(closing->size(), 1);
        QVERIFY(state->answer());
    }

    void answersAfterTheDialogIsGoneChangeNothing()
    {
        backend->pickAnswer = [] { return std::optional(QStringLiteral("http://cloud/new.png")); };
        state->pickAvatar();
        closing.reset();
        state.reset();
        QTRY_COMPARE(backend->finished, 1);
        make(profile(std::nullopt));
        state->save();
        closing.reset();
        state.reset();
        QTRY_COMPARE(backend->finished, 2);
        QTest::qWait(20);
    }
};

QTEST_GUILESS_MAIN(TestProfileEditDialogState)
#include "test_profile_edit_dialog_state.moc"
