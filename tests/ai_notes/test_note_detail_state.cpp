// The shown note's texts and mind map as each view cuts them, and its two actions: "공유"
// through the home screen, "PDF 저장" through the host's PDF channel with the outcome dialogs.
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

#include "fake_host.h"
#include "fake_workspace.h"
#include "ui/dialog_request.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace/ai_notes/note_detail_state.h"
#include "workspace/ai_notes/note_pdf_export.h"
#include "workspace_fixtures.h"

using fake_workspace::settle;

namespace {

const QString pdfChannel = QStringLiteral("corvanta.ai/pdf_export");

NoteItem sampleNote()
{
    NoteItem note;
    note.id = QStringLiteral("n1");
    note.title = QStringLiteral("이번 주 회의록");
    note.subtitle = QStringLiteral("녹음 8개 · 2025.03.07 · 회의록");
    note.sourceCount = 8;
    note.summary = QStringLiteral("요약");
    note.themes = {QStringLiteral("A"), QStringLiteral("B")};
    note.decisions = QStringLiteral("- 예산 확정");
    for (int i = 0; i < 8; ++i)
        note.recordings << makeRecording(QStringLiteral("r%1").arg(i), QStringLiteral("녹음 %1.wav").arg(i + 1),
                                         at(2025, 3, 1 + i, 9, 5), 1048576, true);
    return note;
}

MindMap tenBranchesOfFourItems()
{
    MindMap map{QStringLiteral("중심"), {}};
    for (int i = 1; i <= 10; ++i)
        map.branches.append({QStringLiteral("가지 %1").arg(i), {"1", "2", "3", "4"}});
    return map;
}

// The host's PDF channel: every call is kept; answers are given by the test.
struct PdfHost {
    FakeHost host;
    std::vector<engine::MethodCall> calls;
    std::vector<engine::MethodResult> pending;

    PdfHost()
    {
        host.hostChannel(pdfChannel)
            .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
                calls.push_back(call);
                pending.push_back(result);
            });
    }

    engine::MethodResult next()
    {
        engine::MethodResult result = pending.front();
        pending.erase(pending.begin());
        return result;
    }
};

struct Asked {
    QString kind;
    QPointer<DialogRequest> request;
};

void recordDialogs(NoteDetailState &detail, QList<Asked> &asked)
{
    QObject::connect(&detail, &NoteDetailState::pdfSaved, [&asked](DialogRequest *r) { asked.append({"saved", r}); });
    QObject::connect(&detail, &NoteDetailState::pdfFailed, [&asked](DialogRequest *r) { asked.append({"failed", r}); });
    QObject::connect(&detail, &NoteDetailState::shareFailed, [&asked](DialogRequest *r) { asked.append({"share", r}); });
}

} // namespace

class TestNoteDetailState : public QObject {
    Q_OBJECT

private slots:
    void theColumnShowsFourBranchesOfTwoAndTheEnlargedViewEightOfFour()
    {
        NoteDetailState detail;
        NoteItem note = sampleNote();
        note.mindMap = tenBranchesOfFourItems();
        detail.setNote(note);
        QCOMPARE(detail.mindMapCenter(), QStringLiteral("중심"));
        QCOMPARE(detail.mindMapBranches().size(), 4);
        QCOMPARE(detail.mindMapBranches()[3].toMap().value("items").toStringList(), (QStringList{"1", "2"}));
        QCOMPARE(detail.largeMindMapBranches().size(), 8);
        QCOMPARE(detail.largeMindMapBranches()[7].toMap().value("title").toString(), QStringLiteral("가지 8"));
        QCOMPARE(detail.largeMindMapBranches()[7].toMap().value("items").toStringList(), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(detail.sourceLine(), QStringLiteral("AI 완료 녹음 8개를 다시 분석한 2차 정리 문서"));
    }

    void eightKnownRecordingsGiveSixRowsAndFourInTheFallbackBranch()
    {
        NoteDetailState detail;
        detail.setNote(sampleNote());
        const QVariantList rows = detail.relatedRecordings();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[0].toMap().value("title").toString(), QStringLiteral("녹음 1"));
        QCOMPARE(rows[0].toMap().value("line").toString(), QStringLiteral("03.01 09:05 · AI 완료"));
        const QVariantList branches = detail.mindMapBranches();
        QCOMPARE(branches.last().toMap().value("title").toString(), QStringLiteral("관련 녹음"));
        QCOMPARE(detail.largeMindMapBranches().last().toMap().value("items").toStringList(),
                 (QStringList{"녹음 1", "녹음 2", "녹음 3", "녹음 4"}));
        QCOMPARE(detail.mindMapCenter(), QStringLiteral("이번 주 회의록"));
    }

    void aNewNoteIsAnnouncedOnceAndTheSameOneNotAgain()
    {
        NoteDetailState detail;
        QSignalSpy changes(&detail, &NoteDetailState::changed);
        detail.setNote(sampleNote());
        detail.setNote(sampleNote());
        QCOMPARE(changes.size(), 1);
        detail.setNote(std::nullopt);
        QCOMPARE(changes.size(), 2);
        QVERIFY(!detail.hasNote());
        QCOMPARE(detail.mindMapBranches(), QVariantList());
    }

    void sharingANoteOpensTheSharePageForIt()
    {
        auto backend = std::make_shared<fake_workspace::FakeBackend>();
        HomeScreenState home(backend, std::make_shared<fake_workspace::FakeClock>());
        NoteDetailState detail;
        detail.setShareHandler([&home](const ShareTarget &target) { home.openShareFor(target); });
        QList<Asked> asked;
        recordDialogs(detail, asked);

        NoteItem note = sampleNote();
        note.id.reset();
        detail.setNote(note);
        detail.shareNote();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, QStringLiteral("share"));
        QCOMPARE(asked[0].request->title(), QStringLiteral("공유할 AI 노트를 확인하지 못했습니다."));
        QCOMPARE(asked[0].request->message(), QStringLiteral("AI 노트를 다시 불러온 뒤 공유해 주세요."));
        QCOMPARE(home.section(), WorkspaceSection::recordings);
        asked[0].request->answer();

        detail.setNote(sampleNote());
        detail.shareNote();
        settle();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(home.section(), WorkspaceSection::shares);
        QVERIFY(home.pendingShareTarget());
        QCOMPARE(home.pendingShareTarget()->sourceId, QStringLiteral("n1"));
        QCOMPARE(home.pendingShareTarget()->sourceType, DesktopShareSourceType::aiNote);
    }

    void savingSendsTheNoteAndShowsWhereItWent()
    {
        PdfHost host;
        NoteDetailState detail;
        QList<Asked> asked;
        recordDialogs(detail, asked);
        const NoteItem note = sampleNote();
        detail.setNote(note);

        detail.requestPdf();
        settle();
        QCOMPARE(host.calls.size(), size_t(1));
        QCOMPARE(host.calls[0].method, std::string("savePdf"));
        engine::ValueList sections;
        for (const PdfSection &section : notePdfSections(note))
            sections.push_back(section.toJson());
        const engine::Value expected = engine::ValueMap{
            {"title", "이번 주 회의록"}, {"fileName", "이번 주 회의록.pdf"}, {"sections", sections}};
        QVERIFY(host.calls[0].arguments == expected);

        host.next().success(engine::Value("/home/u/Desktop/이번 주 회의록.pdf"));
        settle();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, QStringLiteral("saved"));
        QCOMPARE(asked[0].request->title(), QStringLiteral("PDF를 저장했습니다."));
        QCOMPARE(asked[0].request->message(), QStringLiteral("/home/u/Desktop/이번 주 회의록.pdf"));
        asked[0].request->answer();
        settle();
        QVERIFY(!asked[0].request);
    }

    void twoPressesSaveTwiceANullAnswerSaysNothingAndARefusalSaysItFailed()
    {
        PdfHost host;
        NoteDetailState detail;
        QList<Asked> asked;
        recordDialogs(detail, asked);
        detail.setNote(sampleNote());

        detail.requestPdf();
        detail.requestPdf();
        settle();
        QCOMPARE(host.calls.size(), size_t(2));
        host.next().success();
        host.next().error("pdf_write_failed", "PDF 파일을 저장하지 못했습니다.");
        settle();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, QStringLiteral("failed"));
        QCOMPARE(asked[0].request->title(), QStringLiteral("PDF를 저장하지 못했습니다."));
        QCOMPARE(asked[0].request->message(), QStringLiteral("잠시 후 다시 시도해 주세요."));
        asked[0].request->answer();
        settle();
    }

    void theNoteShownWhenPressedIsSavedAndAGoneViewShowsNothing()
    {
        PdfHost host;
        QList<Asked> asked;
        auto detail = std::make_unique<NoteDetailState>();
        recordDialogs(*detail, asked);
        detail->setNote(sampleNote());
        detail->requestPdf();
        NoteItem other = sampleNote();
        other.title = QStringLiteral("다른 노트");
        detail->setNote(other);
        detail->requestPdf();
        settle();
        QCOMPARE(host.calls.size(), size_t(2));
        QVERIFY(*host.calls[0].arguments.find("title") == engine::Value("이번 주 회의록"));
        QVERIFY(*host.calls[1].arguments.find("title") == engine::Value("다른 노트"));

        detail.reset();
        host.next().success(engine::Value("/tmp/a.pdf"));
        host.next().error("pdf_write_failed", "x");
        settle();
        QVERIFY(asked.isEmpty());
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestNoteDetailState test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_note_detail_state.moc"
