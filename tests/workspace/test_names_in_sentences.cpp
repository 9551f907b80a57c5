// Names from the cloud or the user inside the sentences the application writes around them:
// dialogs, row subtitles, the settings rows, the account dialogs' subtitles, the release gate and
// the lines of both PDFs. A name that starts with a right-to-left override (U+202E) or an
// unclosed right-to-left isolate (U+2067), or that is Hebrew, must leave the sentence around it
// in its order and stand whole in its place, as Qt's text layout draws the text (the views draw a
// text as one paragraph, the PDF each of its lines as one).
#include <QTest>

#include <functional>
#include <memory>

#include "account/membership/plan_change_texts.h"
#include "account/password_reset/password_reset_dialog_state.h"
#include "account/sign_up/sign_up_dialog_state.h"
#include "fake_host.h"
#include "fake_share_links.h"
#include "fake_workspace.h"
#include "reading_order.h"
#include "release_gate/release_gate_screen_state.h"
#include "ui/dialog_request.h"
#include "workspace/ai_notes/ai_notes_screen_state.h"
#include "workspace/ai_notes/note_pdf_export.h"
#include "workspace/common/recording_texts.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace/recording_detail/recording_detail_pane_state.h"
#include "workspace/recording_detail/recording_pdf.h"
#include "workspace/recording_detail/transcript_row_model.h"
#include "workspace/settings/settings_rules.h"
#include "workspace/settings/settings_tab_state.h"
#include "workspace/shares/share_links_screen_state.h"
#include "workspace_fixtures.h"

using fake_share_links::FakeClipboard;
using fake_share_links::FakeShareLinksBackend;
using fake_share_links::makeLink;
using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using fake_workspace::settle;

namespace {

// A text of ours with a cloud's or a user's text inside it, and that text as it went in.
struct Composed {
    QString text;
    QString inserted;
};

using Compose = std::function<Composed(const QString &name)>;
// One place with one name.
using Case = std::function<Composed()>;

const QDateTime morning = at(2025, 3, 14, 9);

CloudRecording recordingNamed(const QString &name)
{
    return makeRecording(QStringLiteral("r1"), name + QStringLiteral(".wav"), at(2025, 3, 14, 8));
}

// A recording without an AI result whose status the cloud words itself.
CloudRecording recordingWithStatus(const QString &status)
{
    return makeRecording(QStringLiteral("r1"), QStringLiteral("주간 회의.wav"), at(2025, 3, 14, 8), 1572864, false, status);
}

QString recordingPdfBody(const CloudRecording &recording, const std::optional<AiResult> &result, const QString &section)
{
    for (const PdfSection &s : recordingPdfSections(recording, result)) {
        if (s.title == section)
            return s.body;
    }
    return {};
}

QString notePdfBody(const NoteItem &note, const QString &section)
{
    for (const PdfSection &s : notePdfSections(note)) {
        if (s.title == section)
            return s.body;
    }
    return {};
}

AiResult transcriptOf(const QString &speaker, const QString &text)
{
    AiResult result;
    result.transcriptSegments = {{speaker, text, std::chrono::milliseconds(65000)}};
    return result;
}

// The question a state object asks of its view when `ask` runs; answered no.
template <typename State, typename Signal>
QString askedQuestion(State &state, Signal signal, const std::function<void()> &ask)
{
    QString message;
    const auto connection = QObject::connect(&state, signal, &state, [&message](DialogRequest *request) {
        message = request->message();
        request->answer(false);
    });
    ask();
    settle();
    QObject::disconnect(connection);
    return message;
}

Composed recordingDeletion(const QString &name)
{
    auto backend = std::make_shared<FakeBackend>();
    HomeScreenState home(backend, std::make_shared<FakeClock>(morning));
    const QString message = askedQuestion(home, &HomeScreenState::recordingDeletionConfirmationRequested,
                                          [&] { home.deleteRecording(recordingNamed(name)); });
    return {message, name};
}

Composed noteDeletion(const QString &name)
{
    auto backend = std::make_shared<FakeBackend>();
    AiNote note;
    note.id = QStringLiteral("n1");
    note.content.title = name;
    note.createdAt = morning;
    backend->notes = {note};
    HomeScreenState home(backend, std::make_shared<FakeClock>(morning));
    home.setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
    home.start();
    settle();
    AiNotesScreenState page;
    page.setHomeScreen(&home);
    page.loadNotes();
    settle();
    const QString message =
        askedQuestion(page, &AiNotesScreenState::deletionConfirmationRequested, [&] { page.deleteNoteAt(0); });
    return {message, name};
}

Composed linkDeletion(const QString &name)
{
    auto backend = std::make_shared<FakeBackend>();
    HomeScreenState home(backend, std::make_shared<FakeClock>(morning));
    home.setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
    home.start();
    settle();
    auto links = std::make_shared<FakeShareLinksBackend>();
    links->stored = {makeLink(QStringLiteral("l1"), DesktopShareSourceType::recording, DesktopShareScope::full,
                              QStringLiteral("active"), std::nullopt, morning, name)};
    ShareLinksScreenState page(links, std::make_shared<FakeClipboard>());
    page.setHomeScreen(&home);
    page.start();
    settle();
    const QString message = askedQuestion(page, &ShareLinksScreenState::deleteConfirmationRequested,
                                          [&] { page.deleteLinkById(QStringLiteral("l1")); });
    return {message, name};
}

Composed shareTargetSubtitle(const QString &status)
{
    FakeHost host;
    RecordingDetailPaneState pane(std::make_shared<FakeBackend>(), std::make_shared<FakeClock>(morning));
    pane.setRecording(recordingWithStatus(status));
    QString subtitle;
    pane.setOnShare([&subtitle](const ShareTarget &target) { subtitle = target.subtitle; });
    pane.shareRecording();
    return {subtitle, status};
}

Composed settingsProfileRow(const QString &name)
{
    auto backend = std::make_shared<FakeBackend>();
    backend->profileRow = supabase::Json{{"display_name", name.toStdString()}};
    HomeScreenState home(backend, std::make_shared<FakeClock>(morning));
    home.setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
    home.start();
    settle();
    SettingsTabState settings;
    settings.setHomeScreen(&home);
    settle();
    return {settings.profileText(), name};
}

std::unique_ptr<DelayedCall> neverRun(std::chrono::milliseconds, std::function<void()>)
{
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Case)

class TestNamesInSentences : public QObject {
    Q_OBJECT

private slots:
    void sentencesKeepTheirOrder_data()
    {
        QTest::addColumn<Case>("make");
        QTest::addColumn<bool>("pdf");

        const struct {
            const char *place;
            bool pdf;
            Compose compose;
        } places[] = {
            {"recording delete dialog", false, recordingDeletion},
            {"note delete dialog", false, noteDeletion},
            {"link delete dialog", false, linkDeletion},
            {"recent row subtitle", false,
             [](const QString &status) {
                 return Composed{recentRowSubtitle(recordingWithStatus(status), morning), status};
             }},
            {"day row subtitle", false,
             [](const QString &status) { return Composed{dayRowSubtitle(recordingWithStatus(status)), status}; }},
            {"transcript row, speaker", false,
             [](const QString &name) {
                 TranscriptRowModel rows;
                 rows.setSegments(transcriptOf(name, QStringLiteral("회의를 시작하겠습니다.")).transcriptSegments);
                 return Composed{rows.value(0, "line").toString(), name};
             }},
            {"transcript row, text", false,
             [](const QString &name) {
                 TranscriptRowModel rows;
                 rows.setSegments(transcriptOf(QStringLiteral("화자 1"), name).transcriptSegments);
                 return Composed{rows.value(0, "line").toString(), name};
             }},
            {"share target subtitle", false, shareTargetSubtitle},
            {"settings profile row", false, settingsProfileRow},
            {"recorder serial line", false,
             [](const QString &serial) {
                 return Composed{deviceSerialLine(DeviceInfo{QStringLiteral("AI Quillon"), serial}), serial};
             }},
            {"payment method", false,
             [](const QString &brand) {
                 PlanChangePreview preview;
                 preview.currentPlan = QStringLiteral("monthly");
                 preview.newPlan = QStringLiteral("annual");
                 preview.cardBrand = brand;
                 preview.cardLast4 = QStringLiteral("4242");
                 return Composed{planChangeTexts(preview).paymentMethod, brand.toUpper()};
             }},
            {"sign-up mail sent", false,
             [](const QString &name) {
                 SignUpDialogState dialog(nullptr, QString(), neverRun);
                 dialog.setEmail(name + QStringLiteral("@corvanta.test"));
                 return Composed{dialog.mailSentText(), name + QStringLiteral("@corvanta.test")};
             }},
            {"password reset code sent", false,
             [](const QString &name) {
                 PasswordResetDialogState dialog(nullptr, QString());
                 dialog.setEmail(name + QStringLiteral("@corvanta.test"));
                 return Composed{dialog.codeSentText(), name + QStringLiteral("@corvanta.test")};
             }},
            {"update available", false,
             [](const QString &name) {
                 AppReleaseGate gate;
                 gate.latestVersion = QStringLiteral("9.9.9+") + name;
                 return Composed{gateDialogFor(gate).content, gate.latestVersion};
             }},
            {"update required", false,
             [](const QString &name) {
                 AppReleaseGate gate;
                 gate.latestVersion = name;
                 return Composed{updateRequiredMessage(gate), name};
             }},
            {"PDF file name line", true,
             [](const QString &name) { return Composed{recordingPdfBody(recordingNamed(name), std::nullopt, "녹음 정보"), name}; }},
            {"PDF status line", true,
             [](const QString &status) {
                 return Composed{recordingPdfBody(recordingWithStatus(status), std::nullopt, "녹음 정보"), status};
             }},
            {"PDF transcript line, speaker", true,
             [](const QString &name) {
                 return Composed{recordingPdfBody(recordingNamed(QStringLiteral("회의")),
                                                  transcriptOf(name, QStringLiteral("회의를 시작하겠습니다.")), "전사"),
                                 name};
             }},
            {"PDF transcript line, text", true,
             [](const QString &name) {
                 return Composed{recordingPdfBody(recordingNamed(QStringLiteral("회의")),
                                                  transcriptOf(QStringLiteral("화자 1"), name), "전사"),
                                 name};
             }},
            {"PDF note title line", true,
             [](const QString &name) {
                 NoteItem note;
                 note.title = name;
                 return Composed{notePdfBody(note, "노트 정보"), name};
             }},
            {"PDF note mind-map item", true,
             [](const QString &name) {
                 NoteItem note;
                 note.title = QStringLiteral("주간 정리");
                 note.mindMap = MindMap{QStringLiteral("주간 정리"), {{QStringLiteral("결정"), {name}}}};
                 return Composed{notePdfBody(note, "마인드맵"), name};
             }},
            {"PDF note related recording", true,
             [](const QString &name) {
                 NoteItem note;
                 note.recordings = {recordingNamed(name)};
                 return Composed{notePdfBody(note, "관련 녹음"), name};
             }},
            {"PDF note related recording's status", true,
             [](const QString &status) {
                 NoteItem note;
                 note.recordings = {recordingWithStatus(status)};
                 return Composed{notePdfBody(note, "관련 녹음"), status};
             }},
        };
        const struct {
            const char *kind;
            QString name;
        } names[] = {
            {"override", QString(QChar(0x202E)) + QStringLiteral("뒤집힌 텍스트")},
            {"open isolate", QString(QChar(0x2067)) + QStringLiteral("뒤집힌 텍스트")},
            {"Hebrew", QStringLiteral("פגישת צוות")},
        };
        for (const auto &place : places) {
            for (const auto &name : names) {
                QTest::addRow("%s, %s", place.place, name.kind)
                    << Case([compose = place.compose, name = name.name] { return compose(name); }) << place.pdf;
            }
        }
    }

    void sentencesKeepTheirOrder()
    {
        QFETCH(Case, make);
        QFETCH(bool, pdf);
        const Composed composed = make();
        QVERIFY2(!composed.text.isEmpty(), "nothing was composed");
        const QString fault =
            readingOrderFault(composed.text, composed.inserted, pdf ? Paragraphs::perLine : Paragraphs::whole);
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(" in: ") + composed.text));
    }
};

QTEST_MAIN(TestNamesInSentences)
#include "test_names_in_sentences.moc"
