// What "PDF 저장" sends to the host and how the host's answers come back.
#include <QTest>

#include "await.h"
#include "engine/platform_exception.h"
#include "fake_host.h"
#include "workspace/pdf/pdf_exporter.h"

class TestPdfExporter : public QObject {
    Q_OBJECT

private slots:
    void sendsTitleFileNameAndSectionsInOrderAndAnswersThePath()
    {
        FakeHost host;
        engine::MethodCall received;
        host.hostChannel(QStringLiteral("corvanta.ai/pdf_export"))
            .setMethodCallHandler([&received](const engine::MethodCall &call, const engine::MethodResult &result) {
                received = call;
                result.success(engine::Value("/home/u/Desktop/회의.pdf"));
            });
        const QList<PdfSection> sections{
            {QStringLiteral("요약"), QStringLiteral("본문"), std::nullopt},
            {QStringLiteral("마인드맵"), QString(), QStringLiteral("iVBORw0KGgo=")},
        };
        const std::optional<QString> path =
            await(PdfExporter().savePdf(QStringLiteral("회의"), QStringLiteral("회의.pdf"), sections));
        QCOMPARE(path, std::optional<QString>(QStringLiteral("/home/u/Desktop/회의.pdf")));

        QCOMPARE(received.method, std::string("savePdf"));
        const engine::Value expected = engine::ValueMap{
            {"title", "회의"},
            {"fileName", "회의.pdf"},
            {"sections", engine::ValueList{
                 engine::ValueMap{{"title", "요약"}, {"body", "본문"}, {"imageBase64", ""}},
                 engine::ValueMap{{"title", "마인드맵"}, {"body", ""}, {"imageBase64", "iVBORw0KGgo="}},
             }},
        };
        QVERIFY(received.arguments == expected);
    }

    void aNullAnswerIsNoPathAndAnErrorIsRaised()
    {
        FakeHost host;
        bool refuse = false;
        host.hostChannel(QStringLiteral("corvanta.ai/pdf_export"))
            .setMethodCallHandler([&refuse](const engine::MethodCall &, const engine::MethodResult &result) {
                if (refuse)
                    return result.error("pdf_write_failed", "PDF 파일을 저장하지 못했습니다.");
                result.success();
            });
        QCOMPARE(await(PdfExporter().savePdf(QStringLiteral("t"), QStringLiteral("t.pdf"), {})), std::nullopt);

        refuse = true;
        try {
            await(PdfExporter().savePdf(QStringLiteral("t"), QStringLiteral("t.pdf"), {}));
            QFAIL("a refusal must be raised");
        } catch (const engine::PlatformException &error) {
            QCOMPARE(QString::fromStdString(error.code()), QStringLiteral("pdf_write_failed"));
        }
    }
};

QTEST_GUILESS_MAIN(TestPdfExporter)
#include "test_pdf_exporter.moc"
