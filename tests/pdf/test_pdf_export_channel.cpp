#include <functional>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>
#include <QTimer>

#include "channel_harness.h"
#include "channels/channel_names.h"
#include "channels/pdf_export_channel.h"
#include "poppler.h"

using engine::MethodReply;
using engine::Value;
using engine::ValueList;
using engine::ValueMap;

namespace {

Value section(const std::string &title, const std::string &body, const Value &image = Value(""))
{
    return ValueMap{{Value("title"), Value(title)}, {Value("body"), Value(body)}, {Value("imageBase64"), image}};
}

Value savePdfArguments(const std::string &title, const std::string &fileName, ValueList sections = {})
{
    return ValueMap{{Value("title"), Value(title)},
                    {Value("fileName"), Value(fileName)},
                    {Value("sections"), Value(std::move(sections))}};
}

QString textOf(const Value &value)
{
    const std::string *text = value.asString();
    return text ? QString::fromStdString(*text) : QString();
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestPdfExportChannel : public QObject {
    Q_OBJECT

    ChannelHarness link;
    QObject owner;
    std::optional<QTemporaryDir> home;
    QByteArray savedHome;
    QByteArray savedConfigHome;

    QString desktop() const { return home->filePath(QStringLiteral("Desktop")); }

    MethodReply save(const Value &arguments, const std::string &method = "savePdf")
    {
        const auto reply = callAndWait(&link.app, channel_names::pdfExport, method, arguments, 60000);
        if (!reply)
            qFatal("no answer to %s", method.c_str());
        return *reply;
    }

    // Fails the calling test unless the reply is a success; returns the answered path.
    QString savedPath(const MethodReply &reply)
    {
        if (reply.kind != MethodReply::Kind::Success)
            qWarning() << "reply:" << replyKindName(reply.kind) << reply.error.code.c_str() << textOf(reply.error.details);
        return reply.kind == MethodReply::Kind::Success ? textOf(reply.result) : QString();
    }

private slots:
    void initTestCase()
    {
        savedHome = qgetenv("HOME");
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        engine::MethodChannel(&link.host, channel_names::pdfExport).setMethodCallHandler(pdfExportChannelHandler(&owner));
    }

    // Every case starts with a home of its own whose Desktop does not exist yet.
    void init()
    {
        home.emplace();
        QVERIFY(home->isValid());
        qputenv("HOME", home->path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), desktop());
    }

    void cleanup()
    {
        QFile::setPermissions(desktop(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        home.reset();
    }

    void cleanupTestCase()
    {
        qputenv("HOME", savedHome);
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
    }

    void savesOnTheDesktopUnderTheCleanedName_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("Korean name with colon and slash") << "회의록: 3/4 요약" << "회의록_ 3_4 요약.pdf";
        QTest::newRow("spaces only") << "   " << "CORVANTA AI.pdf";
        QTest::newRow("ending in capitals") << "Report.PDF" << "Report.PDF";
        QTest::newRow("other ending") << "notes.txt" << "notes.txt.pdf";
        QTest::newRow("outer spaces around a replaced character") << "  a?b  " << "a_b.pdf";
        QTest::newRow("parent folder cannot be reached") << "../../escape" << ".._.._escape.pdf";
        QTest::newRow("NUL cannot shorten the name to an existing file's")
            << QStringLiteral("회의록") + QChar(0) + QStringLiteral("초안") << "회의록_초안.pdf";
    }
    void savesOnTheDesktopUnderTheCleanedName()
    {
        QFETCH(QString, proposed);
        QFETCH(QString, fileName);
        const QString path = savedPath(save(savePdfArguments("회의록", proposed.toStdString(),
                                                             {section("요약", "첫 번째 줄입니다.\n두 번째 줄입니다.")})));
        QCOMPARE(path, desktop() + '/' + fileName);
        QCOMPARE(entriesOf(desktop()), QStringList{fileName});
        // Readable as any file the user saves (not only by its owner, as a temporary file would be).
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat written{};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &written), 0);
        QCOMPARE(written.st_mode & 0777, 0666 & ~mask);
        QCOMPARE(poppler::pageCount(path), 1);
        QCOMPARE(poppler::folded(poppler::pageTexts(path).value(0)),
                 QStringLiteral("회의록 CORVANTA AI 요약 첫 번째 줄입니다. 두 번째 줄입니다. CORVANTA AI · 1"));
    }

    void repeatedExportsOfOneNameAreNumbered()
    {
        QStringList answered;
        for (int i = 0; i < 3; ++i)
            answered << savedPath(save(savePdfArguments("제목", "  ")));
        QCOMPARE(answered, (QStringList{desktop() + "/CORVANTA AI.pdf", desktop() + "/CORVANTA AI 2.pdf",
                                        desktop() + "/CORVANTA AI 3.pdf"}));
        QCOMPARE(savedPath(save(savePdfArguments("제목", "Report.PDF"))), desktop() + "/Report.PDF");
        QCOMPARE(savedPath(save(savePdfArguments("제목", "Report.PDF"))), desktop() + "/Report 2.PDF");
        QCOMPARE(entriesOf(desktop()).size(), 5);
    }

    // Two presses in quick succession: both documents are written, neither replaces the other.
    void twoExportsAtOnceGetTwoFiles()
    {
        std::optional<MethodReply> first;
        std::optional<MethodReply> second;
        const engine::MethodChannel channel(&link.app, channel_names::pdfExport);
        channel.invokeMethod("savePdf", savePdfArguments("첫 번째", "노트"), [&](const MethodReply &r) { first = r; });
        channel.invokeMethod("savePdf", savePdfArguments("두 번째", "노트"), [&](const MethodReply &r) { second = r; });
        QVERIFY(QTest::qWaitFor([&] { return first && second; }, 60000));
        QCOMPARE(savedPath(*first), desktop() + "/노트.pdf");
        QCOMPARE(savedPath(*second), desktop() + "/노트 2.pdf");
        QVERIFY(poppler::folded(poppler::pageTexts(desktop() + "/노트.pdf").value(0)).startsWith("첫 번째 "));
        QVERIFY(poppler::folded(poppler::pageTexts(desktop() + "/노트 2.pdf").value(0)).startsWith("두 번째 "));
    }

    // The document is written away from the thread that serves the window: while a long one is
    // being written (the Desktop is made, the file not yet in place) the event loop keeps turning.
    void writingLeavesTheEventLoopRunning()
    {
        std::string body;
        for (int i = 0; i < 3000; ++i)
            body += "01:05  화자 1: 오늘 회의에서는 다음 분기 계획을 논의했습니다.\n";
        const QString expected = desktop() + "/긴 전사.pdf";
        int turnsDuringTheWrite = 0;
        QTimer everyTurn;
        everyTurn.setInterval(0);
        connect(&everyTurn, &QTimer::timeout, this, [&] {
            if (QFileInfo::exists(desktop()) && !QFileInfo::exists(expected))
                ++turnsDuringTheWrite;
        });
        everyTurn.start();
        std::optional<MethodReply> reply;
        engine::MethodChannel(&link.app, channel_names::pdfExport)
            .invokeMethod("savePdf", savePdfArguments("긴 전사", "긴 전사", {section("전사", body)}),
                          [&](const MethodReply &r) { reply = r; });
        QVERIFY(QTest::qWaitFor([&] { return reply.has_value(); }, 60000));
        everyTurn.stop();
        QVERIFY2(turnsDuringTheWrite > 0, "the event loop stood still while the document was written");
        QCOMPARE(savedPath(*reply), expected);
        QVERIFY(poppler::pageCount(expected) > 100);
    }

    void emptySectionListWritesTitleBrandAndFooter()
    {
        const QString path = savedPath(save(savePdfArguments("빈 문서", "빈 문서.pdf")));
        QCOMPARE(path, desktop() + "/빈 문서.pdf");
        QCOMPARE(poppler::pageTexts(path).size(), 1);
        QCOMPARE(poppler::folded(poppler::pageTexts(path)[0]), QStringLiteral("빈 문서 CORVANTA AI CORVANTA AI · 1"));
    }

    void sectionsAreReadLeniently_data()
    {
        QTest::addColumn<Value>("element");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<std::optional<QString>>("image");
        QTest::newRow("all three") << section("요약", "본문", Value("iVBO")) << "요약" << "본문"
                                   << std::optional<QString>("iVBO");
        QTest::newRow("no body") << Value(ValueMap{{Value("title"), Value("요약")}}) << "요약" << "" << std::optional<QString>();
        QTest::newRow("empty map") << Value(ValueMap{}) << "" << "" << std::optional<QString>();
        QTest::newRow("values that are not texts")
            << Value(ValueMap{{Value("title"), Value(3)}, {Value("body"), Value(true)}, {Value("imageBase64"), Value()}})
            << "" << "" << std::optional<QString>();
        QTest::newRow("image as bytes is no image")
            << Value(ValueMap{{Value("imageBase64"), Value(engine::Bytes{1, 2, 3})}}) << "" << ""
            << std::optional<QString>();
        QTest::newRow("empty image text is kept") << section("", "") << "" << "" << std::optional<QString>("");
    }
    void sectionsAreReadLeniently()
    {
        QFETCH(Value, element);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(std::optional<QString>, image);
        const PdfSection read = pdfSectionFromMap(*element.asMap());
        QCOMPARE(read.title, title);
        QCOMPARE(read.body, body);
        QCOMPARE(read.image, image);
        // The channel accepts the element as it is.
        QCOMPARE(save(savePdfArguments("제목", "lenient", {element})).kind, MethodReply::Kind::Success);
    }

    void invalidArgumentsAreRefusedBeforeTouchingTheDisk_data()
    {
        const Value sections = ValueList{section("요약", "본문")};
        QTest::addColumn<Value>("arguments");
        QTest::newRow("null") << Value();
        QTest::newRow("text") << Value("savePdf");
        QTest::newRow("list") << Value(ValueList{Value("title")});
        QTest::newRow("map with a number key")
            << Value(ValueMap{{Value("title"), Value("t")}, {Value("fileName"), Value("f")},
                              {Value("sections"), sections}, {Value(1), Value("x")}});
        QTest::newRow("title missing") << Value(ValueMap{{Value("fileName"), Value("f")}, {Value("sections"), sections}});
        QTest::newRow("title not a text")
            << Value(ValueMap{{Value("title"), Value(7)}, {Value("fileName"), Value("f")}, {Value("sections"), sections}});
        QTest::newRow("file name missing") << Value(ValueMap{{Value("title"), Value("t")}, {Value("sections"), sections}});
        QTest::newRow("file name null")
            << Value(ValueMap{{Value("title"), Value("t")}, {Value("fileName"), Value()}, {Value("sections"), sections}});
        QTest::newRow("sections missing") << Value(ValueMap{{Value("title"), Value("t")}, {Value("fileName"), Value("f")}});
        QTest::newRow("sections a map")
            << Value(ValueMap{{Value("title"), Value("t")}, {Value("fileName"), Value("f")}, {Value("sections"), Value(ValueMap{})}});
        QTest::newRow("a section that is a number") << savePdfArguments("t", "f", {section("요약", "본문"), Value(3)});
        QTest::newRow("a section with a number key")
            << savePdfArguments("t", "f", {Value(ValueMap{{Value("title"), Value("요약")}, {Value(2), Value("x")}})});
        QTest::newRow("a section that is a list") << savePdfArguments("t", "f", {Value(ValueList{})});
    }
    void invalidArgumentsAreRefusedBeforeTouchingTheDisk()
    {
        QFETCH(Value, arguments);
        const MethodReply reply = save(arguments);
        QCOMPARE(reply.kind, MethodReply::Kind::Error);
        QCOMPARE(reply.error.code, std::string("invalid_pdf_args"));
        QCOMPARE(reply.error.message, std::string("PDF 저장 정보를 확인하지 못했습니다."));
        QVERIFY(reply.error.details.isNull());
        QVERIFY(!QFileInfo::exists(desktop())); // not even the folder was made
    }

    void unknownMethodIsNotImplemented()
    {
        QCOMPARE(save(savePdfArguments("t", "f"), "saveDocx").kind, MethodReply::Kind::NotImplemented);
        QVERIFY(!QFileInfo::exists(desktop()));
    }

    void desktopFolderFollowsTheUserDirsSetting()
    {
        const QString config = home->filePath(".config");
        QVERIFY(QDir().mkpath(config));
        QFile dirs(config + "/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DESKTOP_DIR=\"$HOME/바탕 화면\"\n");
        dirs.close();
        const QString path = savedPath(save(savePdfArguments("제목", "회의")));
        QCOMPARE(path, home->filePath("바탕 화면/회의.pdf"));
        QVERIFY(QFileInfo(path).isFile());
    }

    void desktopThatIsAFileIsSaveFailed()
    {
        QFile blocker(desktop());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
        blocker.close();
        const MethodReply reply = save(savePdfArguments("제목", "회의"));
        QCOMPARE(reply.kind, MethodReply::Kind::Error);
        QCOMPARE(reply.error.code, std::string("pdf_save_failed"));
        QCOMPARE(reply.error.message, std::string("PDF를 저장하지 못했습니다."));
        QVERIFY(!textOf(reply.error.details).isEmpty());
        QCOMPARE(QFileInfo(desktop()).size(), qint64(12)); // untouched
    }

    // Retrying could never make the name fit: the document is saved under the longest beginning of
    // it that the file system takes, with its number and ending.
    void nameLongerThanTheSystemAllowsIsShortened()
    {
        const QString name(90, QChar(0xD68C)); // 270 bytes, + ".pdf" > 255
        const QString first = savedPath(save(savePdfArguments("제목", name.toStdString())));
        QCOMPARE(first, desktop() + '/' + name.left(83) + ".pdf");
        const QString second = savedPath(save(savePdfArguments("제목", name.toStdString())));
        QCOMPARE(second, desktop() + '/' + name.left(83) + " 2.pdf");
        QCOMPARE(entriesOf(desktop()).size(), 2);
        QCOMPARE(poppler::folded(poppler::pageTexts(second).value(0)), QStringLiteral("제목 CORVANTA AI CORVANTA AI · 1"));
    }

    void readOnlyDesktopFolderLeavesNoFile()
    {
        if (::geteuid() == 0) {
            // Permissions do not stop root: run this case again as an ordinary user.
            const QString setpriv = QStandardPaths::findExecutable("setpriv");
            if (setpriv.isEmpty())
                QSKIP("running as root without setpriv to drop the privileges");
            QProcess child;
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups",
                                  QCoreApplication::applicationFilePath(), "readOnlyDesktopFolderLeavesNoFile"});
            QVERIFY(child.waitForFinished(60000));
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAll().constData());
            return;
        }
        QVERIFY(QDir().mkpath(desktop()));
        QVERIFY(QFile::setPermissions(desktop(), QFile::ReadOwner | QFile::ExeOwner));
        const MethodReply reply = save(savePdfArguments("제목", "회의", {section("요약", "본문")}));
        QCOMPARE(reply.kind, MethodReply::Kind::Error);
        QCOMPARE(reply.error.code, std::string("pdf_save_failed"));
        QCOMPARE(reply.error.message, std::string("PDF를 저장하지 못했습니다."));
        QCOMPARE(textOf(reply.error.details), QStringLiteral("PDF 컨텍스트를 만들지 못했습니다."));
        QCOMPARE(entriesOf(desktop()), QStringList{});
    }

    // A writer that fails, whether it says so or throws, is answered "pdf_save_failed" (which the
    // application shows as its failure dialog); its thread is free again and the name it had
    // taken goes to the next export.
    void failingWriterIsAnsweredAndFreesItsThread_data()
    {
        QTest::addColumn<std::function<void()>>("fail"); // throws, or returns to report a failure
        QTest::addColumn<QString>("details");
        QTest::newRow("reports its failure") << std::function<void()>([] {}) << "디스크가 가득 찼습니다.";
        QTest::newRow("runs out of memory") << std::function<void()>([] { throw std::bad_alloc(); })
                                            << "PDF를 만들 메모리가 부족합니다.";
        QTest::newRow("throws an error") << std::function<void()>([] { throw std::runtime_error("broken layout"); })
                                         << "PDF를 만드는 중에 예상하지 못한 오류가 났습니다.";
        QTest::newRow("throws something else") << std::function<void()>([] { throw 7; })
                                               << "PDF를 만드는 중에 예상하지 못한 오류가 났습니다.";
    }
    void failingWriterIsAnsweredAndFreesItsThread()
    {
        QFETCH(std::function<void()>, fail);
        QFETCH(QString, details);
        ChannelHarness otherLink;
        QObject window;
        int calls = 0;
        const PdfDocumentWriter failingOnce = [&](const QString &path, const QString &title, const QList<PdfSection> &sections)
            -> std::optional<QString> {
            if (calls++ > 0)
                return writeCorvantaPdf(path, title, sections);
            fail();
            return QStringLiteral("디스크가 가득 찼습니다.");
        };
        engine::MethodChannel(&otherLink.host, channel_names::pdfExport)
            .setMethodCallHandler(pdfExportChannelHandler(&window, failingOnce));
        const auto failed = callAndWait(&otherLink.app, channel_names::pdfExport, "savePdf", savePdfArguments("제목", "회의"), 60000);
        QVERIFY(failed.has_value());
        QCOMPARE(failed->kind, MethodReply::Kind::Error);
        QCOMPARE(failed->error.code, std::string("pdf_save_failed"));
        QCOMPARE(failed->error.message, std::string("PDF를 저장하지 못했습니다."));
        QCOMPARE(textOf(failed->error.details), details);
        QThreadPool *writers = window.findChild<QThreadPool *>();
        QVERIFY(writers);
        QVERIFY(QTest::qWaitFor([&] { return writers->activeThreadCount() == 0; }, 5000));
        const auto saved = callAndWait(&otherLink.app, channel_names::pdfExport, "savePdf", savePdfArguments("제목", "회의"), 60000);
        QVERIFY(saved.has_value());
        QCOMPARE(savedPath(*saved), desktop() + "/회의.pdf");
    }

    void quittingWhileWritingCompletesTheDocument()
    {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home->path());
        probe.setProcessEnvironment(environment);
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(qEnvironmentVariable("CORVANTA_PDF_QUIT_PROBE"));
        QVERIFY(probe.waitForFinished(60000));
        QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0, probe.readAll().constData());
        QCOMPARE(entriesOf(desktop()), QStringList{"종료 중 저장.pdf"});
        QVERIFY(poppler::pageCount(desktop() + "/종료 중 저장.pdf") > 100);
    }

    // The window goes away while a document is being written: the file is still completed, and
    // the late answer is dropped.
    void ownerGoneBeforeTheAnswer()
    {
        ChannelHarness otherLink;
        auto *shortLived = new QObject;
        engine::MethodChannel(&otherLink.host, channel_names::pdfExport)
            .setMethodCallHandler(pdfExportChannelHandler(shortLived));
        std::optional<MethodReply> reply;
        engine::MethodChannel(&otherLink.app, channel_names::pdfExport)
            .invokeMethod("savePdf", savePdfArguments("제목", "늦은 답"), [&](const MethodReply &r) { reply = r; });
        // The handler makes the Desktop folder before it hands the document to a worker.
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(desktop()); }, 60000));
        delete shortLived; // waits for the document being written
        QVERIFY(QFileInfo(desktop() + "/늦은 답.pdf").isFile());
        QCoreApplication::processEvents();
        QVERIFY(!reply.has_value());
    }
};

QTEST_MAIN(TestPdfExportChannel)
#include "test_pdf_export_channel.moc"
