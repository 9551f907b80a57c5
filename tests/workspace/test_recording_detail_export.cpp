// What the detail pane hands on: "PDF 저장" (the document sent to the host, the busy state and
// the outcome dialogs) and "공유" (the share target).
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "fake_audio_player.h"
#include "fake_host.h"
#include "fake_workspace.h"
#include "ui/dialog_request.h"
#include "workspace/recording_detail/recording_detail_pane_state.h"
#include "workspace_fixtures.h"

using namespace std::chrono_literals;
using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;

namespace {

QStringList sectionTitles(const engine::Value &arguments)
{
    QStringList titles;
    for (const engine::Value &section : *arguments.find("sections")->asList())
        titles << QString::fromStdString(*section.find("title")->asString());
    return titles;
}

QString text(const engine::Value &arguments, const char *key)
{
    return QString::fromStdString(*arguments.find(key)->asString());
}

} // namespace

class TestRecordingDetailExport : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeHost> host;
    std::unique_ptr<FakeAudioPlayer> player;
    std::shared_ptr<FakeBackend> backend;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<RecordingDetailPaneState> pane;
    std::vector<engine::MethodCall> saves;
    std::vector<engine::MethodResult> heldSaves;
    // Dialogs the pane asked for, oldest first, still open.
    QList<QPointer<DialogRequest>> dialogs;

    CloudRecording meeting = makeRecording("a", "회의.wav", at(2025, 3, 13, 10), 1572864, true);

    void open(const CloudRecording &recording)
    {
        pane = std::make_unique<RecordingDetailPaneState>(backend, clock);
        connect(pane.get(), &RecordingDetailPaneState::pdfResultDialogRequested, this,
                [this](DialogRequest *request) { dialogs << request; });
        pane->setRecording(recording);
        pane->start();
        deliverQueued();
    }

private slots:
    void init()
    {
        host = std::make_unique<FakeHost>();
        player = std::make_unique<FakeAudioPlayer>(*host);
        backend = std::make_shared<FakeBackend>();
        AiResult result;
        result.transcriptSegments = {{QStringLiteral("화자 1"), QStringLiteral("시작합니다"), 0ms}};
        result.summaryBlocks = {{QStringLiteral("핵심"), QStringLiteral("일정 확정")}};
        result.mindmapImageBase64 = QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
        backend->aiResults = {{"a", result}};
        clock = std::make_shared<FakeClock>();
        saves.clear();
        heldSaves.clear();
        dialogs.clear();
        host->hostChannel(QStringLiteral("corvanta.ai/pdf_export"))
            .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
                saves.push_back(call);
                heldSaves.push_back(result);
            });
    }

    void cleanup()
    {
        backend->releaseRecordingGates();
        player->answerHeld();
        for (const engine::MethodResult &save : std::exchange(heldSaves, {}))
            save.success();
        for (const auto &request : std::as_const(dialogs)) {
            if (request)
                request->answer();
        }
        pane.reset();
        deliverQueued();
        player.reset();
        host.reset();
    }

    void savesTheShownRecordingAndShowsThePathUntilClosed()
    {
        open(meeting);
        QSignalSpy busy(pane.get(), &RecordingDetailPaneState::pdfExportingChanged);
        pane->exportPdf();
        deliverQueued();
        QVERIFY(pane->pdfExporting());
        QCOMPARE(saves.size(), size_t(1));
        QCOMPARE(saves[0].method, std::string("savePdf"));
        QCOMPARE(text(saves[0].arguments, "title"), QStringLiteral("회의"));
        QCOMPARE(text(saves[0].arguments, "fileName"), QStringLiteral("회의.pdf"));
        QCOMPARE(sectionTitles(saves[0].arguments), (QStringList{"녹음 정보", "요약", "마인드맵", "전사"}));

        // A second press while the first runs starts nothing.
        pane->exportPdf();
        deliverQueued();
        QCOMPARE(saves.size(), size_t(1));

        heldSaves[0].success(engine::Value("/home/u/Desktop/회의.pdf"));
        deliverQueued();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0]->title(), QStringLiteral("PDF를 저장했습니다."));
        QCOMPARE(dialogs[0]->message(), QStringLiteral("/home/u/Desktop/회의.pdf"));
        QVERIFY(pane->pdfExporting()); // until the dialog is closed
        dialogs[0]->answer();
        deliverQueued();
        QVERIFY(!pane->pdfExporting());
        QCOMPARE(busy.count(), 2);
    }

    void aRefusalShowsTheFailureAndANullAnswerShowsNothing()
    {
        open(meeting);
        pane->exportPdf();
        deliverQueued();
        heldSaves[0].error("pdf_write_failed", "PDF 파일을 저장하지 못했습니다.");
        deliverQueued();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0]->title(), QStringLiteral("PDF를 저장하지 못했습니다."));
        QCOMPARE(dialogs[0]->message(), QStringLiteral("잠시 후 다시 시도해 주세요."));
        dialogs[0]->answer();
        deliverQueued();
        QVERIFY(!pane->pdfExporting());

        pane->exportPdf();
        deliverQueued();
        heldSaves[1].success();
        deliverQueued();
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(!pane->pdfExporting());
    }

    void aResultNotYetLoadedIsFetchedForTheDocumentAndShown()
    {
        backend->aiResultGates["a"].closed = true;
        open(meeting);
        QVERIFY(pane->aiLoading());
        backend->aiResultGates["a"].closed = false; // the export's own fetch answers
        pane->exportPdf();
        deliverQueued();
        QCOMPARE(saves.size(), size_t(1));
        QCOMPARE(sectionTitles(saves[0].arguments), (QStringList{"녹음 정보", "요약", "마인드맵", "전사"}));
        QCOMPARE(pane->aiResult(), backend->aiResults["a"]);
        QVERIFY(!pane->aiLoading());
        backend->aiResultGates["a"].release(); // the pane's own first fetch ends too
        deliverQueued();
        QCOMPARE(pane->aiResult(), backend->aiResults["a"]);
    }

    void aFailedFetchStillSavesWithoutTheResult()
    {
        backend->fail = {QStringLiteral("aiResult")};
        open(meeting);
        pane->exportPdf();
        deliverQueued();
        QCOMPARE(saves.size(), size_t(1));
        QCOMPARE(sectionTitles(saves[0].arguments), (QStringList{"녹음 정보", "AI 결과"}));
        QVERIFY(!pane->aiLoading());
    }

    void anExportRunningOnWhileAnotherRecordingIsShownKeepsItsResultToItself()
    {
        backend->aiResultGates["a"].closed = true;
        open(meeting);
        pane->exportPdf();
        deliverQueued();
        CloudRecording other = makeRecording("b", "강의.wav", at(2025, 3, 12, 9), 1024, false);
        pane->setRecording(other);
        deliverQueued();
        backend->aiResultGates["a"].release();
        deliverQueued();
        QCOMPARE(saves.size(), size_t(1));
        QCOMPARE(text(saves[0].arguments, "title"), QStringLiteral("회의"));
        QCOMPARE(sectionTitles(saves[0].arguments), (QStringList{"녹음 정보", "요약", "마인드맵", "전사"}));
        QCOMPARE(pane->aiResult(), std::nullopt); // "강의" has no result of its own
        QVERIFY(!pane->aiLoading());
    }

    void aPaneGoneBeforeTheAnswerShowsNoDialog()
    {
        open(meeting);
        pane->exportPdf();
        deliverQueued();
        pane.reset();
        deliverQueued();
        heldSaves[0].success(engine::Value("/home/u/Desktop/회의.pdf"));
        deliverQueued();
        QVERIFY(dialogs.isEmpty());
    }

    void shareHandsOverTheRecordingAsATarget()
    {
        std::optional<ShareTarget> shared;
        CloudRecording voice = makeRecording("c", "20250313100500.m4a", at(2025, 3, 13, 10, 5), 1572864, false, "uploaded");
        open(voice);
        pane->setOnShare([&shared](const ShareTarget &target) { shared = target; });
        pane->shareRecording();
        QVERIFY(shared);
        QCOMPARE(shared->sourceType, DesktopShareSourceType::recording);
        QCOMPARE(shared->sourceId, QStringLiteral("c"));
        QCOMPARE(shared->title, QStringLiteral("2025.03.13 10:05"));
        QCOMPARE(shared->subtitle, QStringLiteral("2025.03.13 10:05 · 1.5MB · uploaded"));
        QCOMPARE(shared->hasAiResult, false);
        QCOMPARE(backend->calls.count(QStringLiteral("shares")), 0); // nothing goes to the cloud here
    }
};

QTEST_GUILESS_MAIN(TestRecordingDetailExport)
#include "test_recording_detail_export.moc"
