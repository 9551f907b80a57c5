// The recording detail pane as drawn in the recordings section over a scripted cloud and the
// host's audio player in memory: the player bar and waveform, the transcript highlight and its
// scrolling, the summary and mind-map tabs, the enlarged view, the placeholder, the PDF outcome.
// Screenshots land in <build>/screenshots.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "fake_audio_player.h"
#include "fake_host.h"
#include "fake_workspace.h"
#include "screenshots.h"
#include "ui/dialog_request.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace/recording_detail/mind_map_viewer.h"
#include "workspace/recording_detail/recording_detail_pane_state.h"
#include "workspace/recording_detail/transcript_list_state.h"
#include "workspace/recording_detail/waveform_painter.h"
#include "workspace_fixtures.h"
#include "view_stage.h"

using namespace std::chrono_literals;
using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using std::chrono::milliseconds;

namespace {

// A small mind map drawn here: a centre box and three branches.
QString mindMapPng()
{
    QImage image(1200, 680, QImage::Format_RGB32);
    image.fill(QColor("#FFFFFF"));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor("#566171"), 4));
    for (int i = 0; i < 3; ++i)
        painter.drawLine(600, 340, 200 + i * 400, 120 + (i % 2) * 440);
    painter.setBrush(QColor("#171A20"));
    painter.drawRoundedRect(480, 290, 240, 100, 16, 16);
    painter.setBrush(QColor("#58D2BD"));
    for (int i = 0; i < 3; ++i)
        painter.drawRoundedRect(110 + i * 400, 80 + (i % 2) * 440, 180, 80, 12, 12);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

AiResult demoResult(int sentences)
{
    AiResult result;
    const QStringList lines{
        QStringLiteral("오늘 회의에서는 다음 분기 출시 일정을 정리하겠습니다."),
        QStringLiteral("디자인 시안은 이번 주 금요일까지 마무리할 수 있습니다."),
        QStringLiteral("테스트 기간을 두 주 정도 확보하면 좋겠습니다."),
        QStringLiteral("그럼 출시일은 다음 달 셋째 주로 잡고 진행하겠습니다."),
    };
    for (int i = 0; i < sentences; ++i)
        result.transcriptSegments.append({QStringLiteral("화자 %1").arg(i % 2 + 1), lines[i % lines.size()],
                                          milliseconds(i * 6000)});
    result.summaryBlocks = {
        {QStringLiteral("핵심 요약"), QStringLiteral("다음 분기 출시 일정과 테스트 기간을 정리했습니다.")},
        {QStringLiteral("결정 사항"), QStringLiteral("출시일은 다음 달 셋째 주로 정하고, 디자인은 금요일까지 마무리합니다.")},
    };
    result.mindmapImageBase64 = mindMapPng();
    return result;
}

} // namespace

class TestRecordingDetailViews : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeHost> host;
    std::unique_ptr<FakeAudioPlayer> player;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::shared_ptr<FakeBackend> backend;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<HomeScreenState> home;
    std::unique_ptr<QQuickItem> root;
    std::vector<engine::MethodResult> heldSaves;

    CloudRecording meeting = [] {
        CloudRecording r = makeRecording("a", "주간 회의.wav", at(2025, 3, 13, 10), 1572864, true);
        r.uploadedAt = at(2025, 3, 13, 11, 2);
        return r;
    }();
    CloudRecording call = makeRecording("b", "고객 상담 통화.wav", at(2025, 3, 12, 15, 30), 734003, false);

    // The recordings section on the 1450 × 890 canvas (scaled by `scale` in a window that size
    // times it), over a home screen fed by the scripted cloud.
    void show(qreal scale = 1)
    {
        root.reset();
        home = std::make_unique<HomeScreenState>(backend, clock);
        home->setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
        home->start();
        deliverQueued();
        window->resize(int(1450 * scale), int(890 * scale));
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Corvanta.App\n"
                          "CanvasFrame { anchors.fill: parent; property alias homeScreen: recordings.homeScreen\n"
                          "  RecordingsPane { id: recordings; anchors.fill: parent; cornerRadius: 10 }\n"
                          "}",
                          QUrl(QStringLiteral("qrc:/recording_detail_views_test.qml")));
        QObject *created = component.beginCreate(engine->rootContext());
        QVERIFY2(created, qPrintable(component.errorString()));
        root.reset(qobject_cast<QQuickItem *>(created));
        root->setProperty("homeScreen", QVariant::fromValue(home.get()));
        root->setParentItem(window->contentItem());
        component.completeCreate();
        QVERIFY(find<RecordingDetailPaneState>("recordingDetailPaneState", false));
        deliverQueued();
        QTest::qWait(50);
    }

    // Items made by repeaters and popups have no object parent: the visual tree is searched too.
    template <typename T = QQuickItem>
    T *find(const char *name, bool visibleOnly = true) const
    {
        const QString objectName = QString::fromLatin1(name);
        QList<QObject *> pending{window->contentItem()};
        while (!pending.isEmpty()) {
            QObject *object = pending.takeFirst();
            auto *item = qobject_cast<QQuickItem *>(object);
            // Items and popups both say whether they are shown.
            const QVariant visible = object->property("visible");
            if (auto *self = qobject_cast<T *>(object); self && object->objectName() == objectName &&
                                                        (!visibleOnly || !visible.isValid() || visible.toBool()))
                return self;
            for (QObject *child : object->children())
                pending << child;
            if (item) {
                for (QQuickItem *child : item->childItems())
                    if (!object->children().contains(child))
                        pending << child;
            }
        }
        return nullptr;
    }

    RecordingDetailPaneState *detail() const { return find<RecordingDetailPaneState>("recordingDetailPaneState", false); }

    void clickAt(QQuickItem *item, QPointF at)
    {
        QVERIFY(item);
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
        deliverQueued();
    }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        clickAt(item, QPointF(item->width() / 2, item->height() / 2));
    }

    void poll()
    {
        clock->advance(RecordingDetailPaneState::pollInterval);
        deliverQueued();
    }

    void screenshot(const QString &name)
    {
        QTest::qWait(80);
        QVERIFY(saveScreenshot(window->grabWindow(), name));
    }

    // Frames the window draws while `action` runs and shortly after.
    int framesDuring(const std::function<void()> &action)
    {
        QTest::qWait(100);
        int frames = 0;
        const auto counting = connect(window.get(), &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        action();
        QTest::qWait(150);
        disconnect(counting);
        return frames;
    }

    QQuickItem *row(const char *list, int index)
    {
        QQuickItem *view = find(list);
        QQuickItem *built = nullptr;
        if (view)
            QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, built), Q_ARG(int, index));
        return built;
    }

    // The glyph the pane's play button shows.
    QString playGlyph() const
    {
        for (QQuickItem *item : find("playButton")->findChildren<QQuickItem *>()) {
            if (item->isVisible() && item->property("glyph").isValid())
                return item->property("glyph").toString();
        }
        return {};
    }

    static bool isActive(QQuickItem *row) { return row && row->property("active").toBool(); }

private slots:
    void initTestCase()
    {
        openViewStage(engine, window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void init()
    {
        host = std::make_unique<FakeHost>();
        player = std::make_unique<FakeAudioPlayer>(*host);
        player->loadedDurationMs = 48000;
        heldSaves.clear();
        host->hostChannel(QStringLiteral("corvanta.ai/pdf_export"))
            .setMethodCallHandler([this](const engine::MethodCall &, const engine::MethodResult &result) {
                heldSaves.push_back(result);
            });
        backend = std::make_shared<FakeBackend>();
        backend->recordings = {meeting, call};
        backend->audioUrls = {{"a", "http://cloud/a.wav"}, {"b", "http://cloud/b.wav"}};
        backend->aiResults = {{"a", demoResult(8)}};
        clock = std::make_shared<FakeClock>(at(2025, 3, 14, 9));
    }

    void cleanup()
    {
        for (const auto &save : heldSaves)
            save.success();
        backend->releaseRecordingGates();
        player->answerHeld();
        root.reset();
        home.reset();
        deliverQueued();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        player.reset();
        host.reset();
    }

    void cleanupTestCase()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        engine.reset();
    }

    void playingHighlightsTheSentenceUnderThePosition()
    {
        show();
        QCOMPARE(find("detailTitle")->property("text").toString(), QStringLiteral("주간 회의"));
        QCOMPARE(find("playerDuration")->property("text").toString(), QStringLiteral("00:48"));
        QCOMPARE(find("infoFileName")->property("text").toString(), QStringLiteral("파일명: 주간 회의"));
        QCOMPARE(find("infoUploadedAt")->property("text").toString(), QStringLiteral("전송 시간: 2025.03.13 11:02"));
        QCOMPARE(find("detailBadgeText")->property("text").toString(), QStringLiteral("AI 완료"));

        QCOMPARE(playGlyph(), QStringLiteral("\ue037"));
        click(find("playButton"));
        QCOMPARE(player->methods().last(), QStringLiteral("play"));
        player->positionMs = 13500;
        poll();
        QCOMPARE(find("playerPosition")->property("text").toString(), QStringLiteral("00:13"));
        QVERIFY(isActive(row("paneTranscriptList", 2)));
        QVERIFY(!isActive(row("paneTranscriptList", 1)));
        auto *waveform = find<WaveformPainter>("waveform");
        QCOMPARE(waveform->progress(), 13500.0 / 48000.0);
        screenshot(QStringLiteral("detail-transcript-playing.png"));
        // The played bars in the accent colour, the others grey, at their centres on the window.
        const QImage drawn = window->grabWindow();
        const auto colourAt = [&](int bar) {
            return drawn.pixelColor(waveform->mapToScene(QPointF(bar * 8 + 2, 21)).toPoint()).name();
        };
        QCOMPARE(colourAt(0), QStringLiteral("#58d2bd"));
        QCOMPARE(colourAt(WaveformPainter::playedBars(waveform->width(), waveform->progress()) - 1), QStringLiteral("#58d2bd"));
        QCOMPARE(colourAt(WaveformPainter::playedBars(waveform->width(), waveform->progress())), QStringLiteral("#566171"));

        QCOMPARE(playGlyph(), QStringLiteral("\ue034")); // pause while playing
    }

    void aClickOnTheWaveformSeeksThereAndATapOnASentencePlaysFromIt()
    {
        show();
        auto *waveform = find<WaveformPainter>("waveform");
        player->calls.clear();
        clickAt(waveform, QPointF(waveform->width() / 4, 21));
        QCOMPARE(player->methods(), QStringList{"seek"});
        const qint64 target = *player->calls[0].arguments.find("positionMs")->asInt();
        QVERIFY2(qAbs(target - 12000) <= 48000 / waveform->width() + 1, qPrintable(QString::number(target)));

        player->calls.clear();
        QMetaObject::invokeMethod(find("paneTranscriptList"), "positionViewAtIndex", Q_ARG(int, 3),
                                  Q_ARG(int, 2 /* ListView.Contain */));
        QTest::qWait(50);
        click(row("paneTranscriptList", 3)->findChild<QQuickItem *>(QStringLiteral("transcriptSentence")));
        QCOMPARE(player->methods(), (QStringList{"seek", "play"}));
        QCOMPARE(*player->calls[0].arguments.find("positionMs")->asInt(), 18000);
    }

    void anUnchangedPollDrawsNothing()
    {
        show();
        player->positionMs = 7000;
        poll();
        QTest::qWait(1500); // the highlight's scroll and the scroll bar's fading are over
        const int idle = framesDuring([this] {
            for (int i = 0; i < 6; ++i)
                poll();
        });
        QCOMPARE(idle, 0);
        // A new sentence draws.
        const int moved = framesDuring([this] {
            player->positionMs = 19000;
            poll();
        });
        QVERIFY(moved > 0);
    }

    void theActiveSentenceScrollsIntoViewOnlyWhenItsRowIsBuilt()
    {
        backend->aiResults = {{"a", demoResult(60)}};
        player->loadedDurationMs = 400000;
        show();
        QQuickItem *list = find("paneTranscriptList");
        QVERIFY(list);
        const double top = list->property("contentY").toDouble();

        // The last sentence is far below what the list has built: no scroll.
        QVERIFY(!row("paneTranscriptList", 59));
        player->positionMs = 59 * 6000 + 100;
        poll();
        QTest::qWait(400);
        QCOMPARE(list->property("contentY").toDouble(), top);

        // A built row below the middle is brought to 0.36 of the viewport.
        int index = 1;
        while (row("paneTranscriptList", index + 1))
            ++index;
        QQuickItem *target = row("paneTranscriptList", index);
        player->positionMs = index * 6000 + 100;
        poll();
        QTRY_VERIFY_WITH_TIMEOUT(list->property("contentY").toDouble() != top, 1000);
        QTest::qWait(400);
        const double expected = TranscriptListState::alignedContentY(
            target->y(), target->height(), list->height(), list->property("originY").toDouble() - 14,
            list->property("originY").toDouble() + list->property("contentHeight").toDouble() + 14 - list->height());
        QVERIFY2(qAbs(list->property("contentY").toDouble() - expected) < 1,
                 qPrintable(QStringLiteral("%1 vs %2").arg(list->property("contentY").toDouble()).arg(expected)));

        // The same sentence over later polls leaves the user's own scrolling alone.
        list->setProperty("contentY", top);
        player->positionMs += 500;
        poll();
        QTest::qWait(400);
        QCOMPARE(list->property("contentY").toDouble(), top);

        // Switching tabs keeps the scroll position.
        list->setProperty("contentY", top + 120);
        click(find("resultTab1"));
        click(find("resultTab0"));
        QCOMPARE(find("paneTranscriptList")->property("contentY").toDouble(), top + 120);
    }

    // A long meeting's 40,000 sentences: the list builds the rows around its viewport only, its
    // far end reads right and the highlight follows playback there as anywhere.
    void aLongMeetingsTranscriptBuildsOnlyTheRowsNearTheView()
    {
        backend->aiResults = {{"a", demoResult(40000)}};
        player->loadedDurationMs = 40000 * 6000;
        show();
        QQuickItem *list = find("paneTranscriptList");
        QVERIFY(list);
        QCOMPARE(list->property("count").toInt(), 40000);
        const auto builtRows = [list] {
            int built = 0;
            for (QQuickItem *item : list->property("contentItem").value<QQuickItem *>()->childItems())
                built += item->isVisible() && item->objectName().startsWith(QStringLiteral("transcriptRow"));
            return built;
        };
        QVERIFY2(builtRows() < 40, qPrintable(QString::number(builtRows())));

        QTest::qWait(400); // the first sentence's scroll into view is over
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTest::qWait(50);
        QQuickItem *last = row("paneTranscriptList", 39999);
        QVERIFY(last);
        QCOMPARE(last->property("line").toString(), QStringLiteral("화자 2: 그럼 출시일은 다음 달 셋째 주로 잡고 진행하겠습니다."));
        QCOMPARE(last->property("startText").toString(), QStringLiteral("3999:54"));
        QVERIFY2(builtRows() < 40, qPrintable(QString::number(builtRows())));

        player->positionMs = 39998 * 6000 + 100;
        poll();
        QVERIFY(isActive(row("paneTranscriptList", 39998)));
        QVERIFY(!isActive(last));
    }

    void summaryAndMindMapTabs()
    {
        show();
        click(find("resultTab1"));
        QCOMPARE(detail()->selectedTab(), 1);
        QVERIFY(find("paneSummaryList"));
        QVERIFY(!find("paneTranscriptList"));
        screenshot(QStringLiteral("detail-summary.png"));

        click(find("resultTab2"));
        auto *viewer = find<MindMapViewer>("mindMapViewer");
        QVERIFY(viewer);
        QVERIFY(viewer->decoded());
        // Fitted inside 14 points of padding, aspect kept (1200 × 680).
        const QRectF fitted = viewer->fittedRect();
        QVERIFY(qAbs(fitted.width() / fitted.height() - 1200.0 / 680.0) < 0.01);
        QVERIFY(fitted.left() >= 14 - 0.01 && fitted.top() >= 14 - 0.01);
        QVERIFY(qAbs(fitted.left() - 14) < 0.01 || qAbs(fitted.top() - 14) < 0.01);
        screenshot(QStringLiteral("detail-mindmap.png"));

        // The wheel zooms about the pointer, up to 4 times; a drag pans.
        const QPoint centre = viewer->mapToScene(QPointF(viewer->width() / 2, viewer->height() / 2)).toPoint();
        for (int i = 0; i < 30; ++i) {
            QWheelEvent wheel(centre, window->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window.get(), &wheel);
        }
        QCOMPARE(viewer->zoom(), MindMapViewer::maxScale);
        for (int i = 0; i < 60; ++i) {
            QWheelEvent wheel(centre, window->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window.get(), &wheel);
        }
        QCOMPARE(viewer->zoom(), MindMapViewer::minScale);
        const QPointF before = viewer->offset();
        QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseMove(window.get(), centre + QPoint(30, 10));
        QTest::mouseMove(window.get(), centre + QPoint(60, 20));
        QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, centre + QPoint(60, 20));
        QCOMPARE(viewer->offset() - before, QPointF(60, 20));
    }

    void aBrokenMindMapShowsTheFailureAndBlankShowsTheEmptyState()
    {
        backend->aiResults["a"].mindmapImageBase64 = QStringLiteral("data:image/png;base64,@@@");
        show();
        click(find("resultTab2"));
        QVERIFY(find("mindMapDecodeFailedState"));
        QVERIFY(!find("mindMapEmptyState"));

        backend->aiResults["a"].mindmapImageBase64 = QStringLiteral("   ");
        show();
        click(find("resultTab2"));
        QVERIFY(find("mindMapEmptyState"));
        QVERIFY(!find("mindMapDecodeFailedState"));
    }

    void theEnlargedViewFollowsThePanePosition()
    {
        show();
        click(find("playButton"));
        player->positionMs = 6500;
        poll();
        click(find("enlargeButton"));
        QTRY_VERIFY(find<QObject>("recordingEnlargedDialog"));
        QTest::qWait(300); // the dialog's opening
        QCOMPARE(find("enlargedTitle")->property("text").toString(), QStringLiteral("주간 회의"));
        QVERIFY(isActive(row("enlargedTranscriptList", 1)));
        QVERIFY(find("enlargedMindMapViewer"));
        QCOMPARE(find<QQuickItem>("enlargedSummaryCard") != nullptr, true);

        player->positionMs = 25000;
        poll();
        QVERIFY(isActive(row("enlargedTranscriptList", 4)));
        QCOMPARE(find("enlargedAudioPlayerBar")->findChild<QQuickItem *>(QStringLiteral("playerPosition"))->property("text").toString(),
                 QStringLiteral("00:25"));
        screenshot(QStringLiteral("detail-enlarged.png"));

        // Its controls act on the pane: pause, then a sentence tap seeks and plays.
        player->calls.clear();
        QQuickItem *enlargedPlay = nullptr;
        for (QQuickItem *item : find("enlargedAudioPlayerBar")->findChildren<QQuickItem *>(QStringLiteral("playButton")))
            enlargedPlay = item;
        click(enlargedPlay);
        QCOMPARE(player->methods(), QStringList{"pause"});

        click(find("enlargedCloseButton"));
        QTRY_VERIFY(!find<QObject>("recordingEnlargedDialog"));
    }

    void thePlaceholderWithoutRecordings()
    {
        backend->recordings.clear();
        show();
        QVERIFY(find("detailPlaceholderText"));
        QVERIFY(!find("detailTitle"));
        QCOMPARE(player->count("load"), 0);
        screenshot(QStringLiteral("detail-placeholder.png"));
    }

    void aRecordingWithoutAiResult()
    {
        backend->recordings = {call};
        show();
        QCOMPARE(find("detailBadgeText")->property("text").toString(), QStringLiteral("음성"));
        QVERIFY(!find("pdfSaveButton"));
        QVERIFY(find("shareButton"));
        QVERIFY(find("transcriptEmptyState"));
        QCOMPARE(backend->count("aiResult"), 0);
        screenshot(QStringLiteral("detail-without-ai-result.png"));
    }

    void pdfSaveShowsItsBusyStateAndTheSavedPath()
    {
        show();
        QQuickItem *button = find("pdfSaveButton");
        QCOMPARE(button->property("text").toString(), QStringLiteral("PDF 저장"));
        click(button);
        QCOMPARE(heldSaves.size(), size_t(1));
        QCOMPARE(button->property("text").toString(), QStringLiteral("PDF 준비 중"));
        QVERIFY(!button->isEnabled());
        heldSaves[0].success(engine::Value("/home/demo/Desktop/주간 회의.pdf"));
        heldSaves.clear();
        deliverQueued();
        QTRY_VERIFY(find<QObject>("pdfResultDialog"));
        QTest::qWait(300);
        QCOMPARE(find("messageDialogTitle")->property("text").toString(), QStringLiteral("PDF를 저장했습니다."));
        QCOMPARE(find("messageDialogMessage")->property("text").toString(), QStringLiteral("/home/demo/Desktop/주간 회의.pdf"));
        screenshot(QStringLiteral("detail-pdf-saved.png"));
        QCOMPARE(button->property("text").toString(), QStringLiteral("PDF 준비 중"));
        click(find("messageDialogConfirm"));
        QTRY_COMPARE(button->property("text").toString(), QStringLiteral("PDF 저장"));
        QVERIFY(button->isEnabled());
    }

    void shareAndDeleteAreHandedToTheHomeScreen()
    {
        show();
        QSignalSpy deletion(home.get(), &HomeScreenState::recordingDeletionConfirmationRequested);
        click(find("detailDeleteButton"));
        QCOMPARE(deletion.count(), 1);
        auto *request = deletion.at(0).at(0).value<DialogRequest *>();
        QVERIFY(request->message().startsWith(QStringLiteral("주간 회의 녹음을 삭제할까요?")));
        request->answer(false);
        deliverQueued();

        click(find("shareButton"));
        QCOMPARE(home->section(), WorkspaceSection::shares);
        QVERIFY(home->pendingShareTarget());
        QCOMPARE(home->pendingShareTarget()->sourceId, QStringLiteral("a"));
        QCOMPARE(home->pendingShareTarget()->subtitle, QStringLiteral("2025.03.13 10:00 · 1.5MB · AI 완료"));
    }

    void theWaveformIsDrawnSharpInAScaledCanvas()
    {
        show(1.5);
        auto *waveform = find<WaveformPainter>("waveform");
        QTest::qWait(200);
        QCOMPARE(waveform->textureSize(), QSize(qCeil(waveform->width() * 1.5), qCeil(42 * 1.5)));
        screenshot(QStringLiteral("detail-scaled-1.5.png"));
        show(1);
        QTest::qWait(200);
        waveform = find<WaveformPainter>("waveform");
        QCOMPARE(waveform->textureSize(), QSize(qCeil(waveform->width()), 42));
    }
};

QTEST_MAIN(TestRecordingDetailViews)
#include "test_recording_detail_views.moc"
