// A recording heard and read end to end: the real window, channels, application library and
// GStreamer playback of the local cloud's demo audio (spoken from its transcripts), the
// transcript following the voice, seeking, a late reply for a recording no longer shown, and
// "PDF 저장" onto a desktop folder of the test's own.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "main_flutter_window.h"
#include "poppler.h"
#include "pypdf.h"
#include "signin_harness.h"
#include "workspace/common/recording_texts.h"
#include "workspace_probe.h"

namespace {

const QString recordingFunction = QStringLiteral("/functions/v1/cloud-recording-upload");

// The access-log line of a request for the recording's signed audio address.
QString signedAudioOf(const QString &recordingId)
{
    return QStringLiteral("GET /storage/v1/object/sign/recordings/") + recordingId + QStringLiteral(".wav");
}

struct DemoSegment {
    QString speaker;
    QString text;
    qint64 startMs = 0;
};

struct DemoRecording {
    QString id;
    QString title;
    qint64 durationMs = 0;
    QList<DemoSegment> segments;
};

// The demo recording of that file name as the local cloud was seeded with it.
DemoRecording demoRecording(const QString &fileName)
{
    QFile file(QStringLiteral(E2E_DEMO_JSON));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).object().value("recordings").toArray()) {
        const QJsonObject r = value.toObject();
        if (r.value("fileName").toString() != fileName)
            continue;
        DemoRecording recording{r.value("id").toString(), recordingDisplayTitle(fileName),
                                r.value("durationMs").toInteger(), {}};
        for (const QJsonValue &s : r.value("aiResult").toObject().value("transcriptSegments").toArray()) {
            const QJsonObject segment = s.toObject();
            recording.segments << DemoSegment{segment.value("speaker").toString(), segment.value("text").toString(),
                                              segment.value("startMs").toInteger()};
        }
        return recording;
    }
    return {};
}

// The last segment whose start is at or before the position (the first before any start).
int segmentAt(const DemoRecording &recording, qint64 positionMs)
{
    int index = recording.segments.isEmpty() ? -1 : 0;
    for (int i = 0; i < recording.segments.size(); ++i) {
        if (recording.segments[i].startMs <= positionMs)
            index = i;
    }
    return index;
}

} // namespace

class TestE2eRecordingDetail : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir_;
    QTemporaryDir configHome_;
    QTemporaryDir desktopParent_;
    std::unique_ptr<SignInHarness> app_;
    std::unique_ptr<WorkspaceProbe> workspace_;

    const DemoRecording weekly_ = demoRecording(QStringLiteral("주간 팀 회의.wav"));
    const DemoRecording interview_ = demoRecording(QStringLiteral("고객 인터뷰 - 김민지 님.wav"));
    const DemoRecording lecture_ = demoRecording(QStringLiteral("인공지능 개론 3강.wav"));

    QObject *detail() const { return workspace_->detail(); }
    qint64 position() const { return detail()->property("positionMs").toLongLong(); }
    bool playing() const { return detail()->property("isPlaying").toBool(); }
    int activeIndex() const { return detail()->property("activeSegmentIndex").toInt(); }

    QString describe() const
    {
        QObject *state = detail();
        if (!state)
            return app_->describe() + QStringLiteral("; no detail pane");
        return app_->describe() + QStringLiteral("; detail: %1 loading=%2 position=%3 duration=%4 playing=%5 active=%6")
                                      .arg(state->property("title").toString())
                                      .arg(state->property("audioLoading").toBool())
                                      .arg(position())
                                      .arg(state->property("durationText").toString())
                                      .arg(playing())
                                      .arg(activeIndex());
    }

    // The pane's own control of that name (the enlarged view is closed).
    QQuickItem *item(const QString &objectName) const { return app_->visibleItem(objectName); }

    QQuickItem *transcriptRow(int index) const
    {
        QQuickItem *list = item(QStringLiteral("paneTranscriptList"));
        QQuickItem *row = nullptr;
        if (list)
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
        return row;
    }

    // The rows the pane's transcript draws highlighted.
    QList<int> highlightedRows(int count) const
    {
        QList<int> active;
        for (int i = 0; i < count; ++i) {
            if (QQuickItem *row = transcriptRow(i); row && row->property("active").toBool())
                active << i;
        }
        return active;
    }

    bool shows(const DemoRecording &recording, int limitMs) const
    {
        return QTest::qWaitFor(
            [&] {
                QObject *state = detail();
                return state && state->property("title").toString() == recording.title &&
                       !state->property("audioLoading").toBool() &&
                       state->property("durationText").toString() == formatClock(recording.durationMs);
            },
            limitMs);
    }

    void select(const DemoRecording &recording)
    {
        QQuickItem *title = workspace_->recentTitleItem(recording.title);
        QVERIFY2(title, qPrintable(recording.title + QStringLiteral(" is not drawn in the recent list")));
        app_->click(title);
    }

    // Points the user's desktop folder (XDG user dirs) at `folder`.
    void useDesktopFolder(const QString &folder)
    {
        QFile dirs(configHome_.filePath(QStringLiteral("user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dirs.write("XDG_DESKTOP_DIR=\"" + folder.toUtf8() + "\"\n");
    }

    // Closes the open message dialog with that title; its message.
    QString closeDialog(const QString &title)
    {
        if (!QTest::qWaitFor([&] { return !app_->dialogs().isEmpty() && app_->dialogs().first().title == title; }, 20000))
            return QStringLiteral("<no dialog %1: %2>").arg(title, describe());
        const SignInHarness::Dialog dialog = app_->dialogs().first();
        QTest::qWait(300);
        app_->saveScreenshot(title == QStringLiteral("PDF를 저장했습니다.") ? QStringLiteral("e2e-detail-pdf-saved.png")
                                                                       : QStringLiteral("e2e-detail-pdf-failed.png"));
        app_->click(dialog.confirm);
        if (!QTest::qWaitFor([this] { return app_->dialogs().isEmpty(); }, 5000))
            return QStringLiteral("<dialog %1 did not close>").arg(title);
        return dialog.message;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(runtimeDir_.isValid() && configHome_.isValid() && desktopParent_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", configHome_.path().toUtf8());
        useDesktopFolder(desktopParent_.filePath(QStringLiteral("Desktop")));
        QVERIFY2(weekly_.segments.size() >= 5 && interview_.segments.size() >= 5 && !lecture_.segments.isEmpty(),
                 "the demo recordings this suite plays are not in the demo data");
        QString error;
        QVERIFY2(e2e_cloud::start(&error), qPrintable(error));
        e2e_keyring::clearSession();

        app_ = std::make_unique<SignInHarness>();
        workspace_ = std::make_unique<WorkspaceProbe>(*app_);
        QVERIFY2(app_->start(&error), qPrintable(error));
        QVERIFY(app_->waitUntilDrawn(QStringLiteral("signInButton"), 15000));
        QVERIFY(signInAsDemo(*app_));
        QVERIFY(QTest::qWaitFor([this] { return !workspace_->recentRows().isEmpty(); }, 10000));
    }

    void cleanupTestCase()
    {
        workspace_.reset();
        app_.reset();
        e2e_keyring::clearSession();
    }

    void cleanup()
    {
        if (!app_)
            return;
        for (int i = 0; i < 3 && !app_->dialogs().isEmpty(); ++i) {
            QTest::keyClick(app_->window(), Qt::Key_Escape);
            QTest::qWait(300);
        }
    }

    void pickingARecordingLoadsItsAudioFromTheSignedAddress()
    {
        const int requestsBefore = e2e_cloud::logCount(signedAudioOf(interview_.id));
        select(interview_);
        QVERIFY2(shows(interview_, 15000), qPrintable(describe()));
        // GStreamer read the audio from the cloud's signed address.
        QVERIFY2(e2e_cloud::logCount(signedAudioOf(interview_.id)) > requestsBefore,
                 "no request reached the interview's signed audio address");
        select(weekly_);
        QVERIFY2(shows(weekly_, 15000), qPrintable(describe()));
        QVERIFY(!playing());
        QCOMPARE(position(), 0);
    }

    void playingMovesThePositionAndTheHighlightFollowsTheVoice()
    {
        QVERIFY2(shows(weekly_, 5000), qPrintable(describe()));
        app_->click(item(QStringLiteral("playButton")));
        // Past the second sentence's start: the position comes from the host's real playback.
        QVERIFY2(QTest::qWaitFor([&] { return position() > weekly_.segments[1].startMs + 300; }, 20000),
                 qPrintable(describe()));
        QVERIFY(playing());
        for (int check = 0; check < 3; ++check) {
            const qint64 at = position();
            QCOMPARE(activeIndex(), segmentAt(weekly_, at));
            QCOMPARE(highlightedRows(weekly_.segments.size()), QList<int>{segmentAt(weekly_, at)});
            QTest::qWait(700);
        }
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-detail-playing.png")));
    }

    void aClickOnTheWaveformSeeksThere()
    {
        QQuickItem *waveform = item(QStringLiteral("waveform"));
        QVERIFY(waveform);
        const qint64 target = weekly_.durationMs / 2;
        app_->click(waveform); // its centre: half the duration
        QVERIFY2(QTest::qWaitFor([&] { return position() >= target - 600 && position() <= target + 2000; }, 5000),
                 qPrintable(describe()));
        QVERIFY(playing()); // seeking on the waveform does not stop playback
        QCOMPARE(activeIndex(), segmentAt(weekly_, position()));
    }

    void aTapOnALaterSentenceSeeksToItAndPlays()
    {
        const int later = weekly_.segments.size() - 2;
        QQuickItem *list = item(QStringLiteral("paneTranscriptList"));
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, later), Q_ARG(int, 2 /* ListView.Contain */));
        QTest::qWait(100);
        QQuickItem *row = transcriptRow(later);
        QVERIFY(row);
        app_->click(row->findChild<QQuickItem *>(QStringLiteral("transcriptSentence")));
        const qint64 start = weekly_.segments[later].startMs;
        QVERIFY2(QTest::qWaitFor([&] { return position() >= start && position() < start + 2000; }, 5000),
                 qPrintable(describe()));
        QVERIFY(playing());
        QCOMPARE(activeIndex(), later);
        QCOMPARE(highlightedRows(weekly_.segments.size()), QList<int>{later});
    }

    void pauseStopsThePosition()
    {
        app_->click(item(QStringLiteral("playButton")));
        QVERIFY2(QTest::qWaitFor([&] { return !playing(); }, 3000), qPrintable(describe()));
        QTest::qWait(300);
        const qint64 stopped = position();
        QTest::qWait(1200);
        QCOMPARE(position(), stopped);
        QVERIFY(!playing());
    }

    void choosingAnotherRecordingPausesAndALateReplyForTheFirstChangesNothing()
    {
        app_->click(item(QStringLiteral("playButton")));
        QVERIFY2(QTest::qWaitFor([&] { return playing(); }, 3000), qPrintable(describe()));

        // The lecture's address and result answer late; the interview, chosen right after, at once.
        QVERIFY(e2e_cloud::control(QStringLiteral("/__control/route"), {{"path", recordingFunction}, {"delayMs", 2500}}));
        select(lecture_);
        // The host was paused before anything else, although nothing of the lecture has arrived.
        QVERIFY2(QTest::qWaitFor([&] { return !playing(); }, 2000), qPrintable(describe()));
        QTest::qWait(300);
        QVERIFY(e2e_cloud::control(QStringLiteral("/__control/reset"), {}));
        select(interview_);
        QVERIFY2(shows(interview_, 10000), qPrintable(describe()));

        // The lecture's replies have come and gone by now.
        QTest::qWait(3500);
        QVERIFY2(shows(interview_, 1000), qPrintable(describe()));
        QCOMPARE(detail()->property("hasTranscript").toBool(), true);
        QCOMPARE(transcriptRow(0)->property("line").toString(),
                 interview_.segments[0].speaker + QStringLiteral(": ") + interview_.segments[0].text);
        QVERIFY(!playing());

        // And the host holds the interview: playing moves through its sentences.
        app_->click(item(QStringLiteral("playButton")));
        QVERIFY2(QTest::qWaitFor([&] { return position() > 500; }, 10000), qPrintable(describe()));
        QCOMPARE(activeIndex(), segmentAt(interview_, position()));
        app_->click(item(QStringLiteral("playButton")));
        QVERIFY(QTest::qWaitFor([&] { return !playing(); }, 3000));
    }

    void pdfSaveWritesTheTranscriptAndTheMindMapOnTheDesktop()
    {
        QVERIFY2(shows(interview_, 5000), qPrintable(describe()));
        const QString desktop = desktopParent_.filePath(QStringLiteral("Desktop"));
        app_->click(item(QStringLiteral("pdfSaveButton")));
        const QString path = closeDialog(QStringLiteral("PDF를 저장했습니다."));
        QCOMPARE(path, desktop + QStringLiteral("/고객 인터뷰 - 김민지 님.pdf"));
        QVERIFY(QFileInfo(path).isFile());

        // Compared without white space: a long line wraps where the page ends.
        const auto solid = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
        const QString text = solid(poppler::pageTexts(path).join(QString()));
        for (const DemoSegment &segment : interview_.segments) {
            const QString line = formatClock(segment.startMs) + segment.speaker + QStringLiteral(":") + segment.text;
            QVERIFY2(text.contains(solid(line)), qPrintable(line));
        }
        // Other readers take the fonts' maps as they are: spaces read back as spaces there too.
        const QString read = pypdf::pageTexts(path).join(QLatin1Char('\n'));
        QVERIFY2(read.contains(QStringLiteral("파일명: 고객 인터뷰 - 김민지 님")), qPrintable(read));
        QVERIFY2(!read.contains(QLatin1Char('\t')), qPrintable(read));

        const int pages = poppler::pageCount(path);
        const QStringList images = poppler::imageRows(path);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0].simplified().section(QLatin1Char(' '), 0, 0).toInt(), pages); // the last page
        QVERIFY(poppler::pageTexts(path).constLast().contains(QStringLiteral("마인드맵")));
        poppler::renderPage(path, pages, 50, QStringLiteral("e2e-detail-pdf-mindmap-page.png"));
        QTRY_COMPARE(item(QStringLiteral("pdfSaveButton"))->property("text").toString(), QStringLiteral("PDF 저장"));
    }

    void anUnwritableDesktopShowsTheFailureAndLeavesNoFile()
    {
        const QString desktop = desktopParent_.filePath(QStringLiteral("ReadOnly"));
        QVERIFY(QDir().mkpath(desktop));
        QVERIFY(QFile::setPermissions(desktop, QFile::ReadOwner | QFile::ExeOwner));
        QString target = desktop;
        // The superuser writes into read-only folders: a folder under a plain file stands in.
        if (QFile probe(desktop + QStringLiteral("/probe")); probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile blocker(desktopParent_.filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            target = blocker.fileName() + QStringLiteral("/Desktop");
        }
        useDesktopFolder(target);
        const QStringList before = QDir(desktopParent_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        app_->click(item(QStringLiteral("pdfSaveButton")));
        QCOMPARE(closeDialog(QStringLiteral("PDF를 저장하지 못했습니다.")), QStringLiteral("잠시 후 다시 시도해 주세요."));
        QCOMPARE(QDir(desktop).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QDir(desktopParent_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QFile::setPermissions(desktop, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        useDesktopFolder(desktopParent_.filePath(QStringLiteral("Desktop")));
    }
};

int main(int argc, char *argv[])
{
    useVirtualScreen();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANTA AI"));
    TestE2eRecordingDetail test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_recording_detail.moc"
