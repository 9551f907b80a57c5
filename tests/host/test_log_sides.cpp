#include <QLoggingCategory>
#include <QTest>

#include "await.h"
#include "fake_host.h"
#include "log_capture.h"
#include "pdf/pdf_image_payload.h"
#include "workspace/pdf/pdf_exporter.h"

// The host program and the application library run in one process and write to one log; every
// line must say which side wrote it, even where both sides log about the same thing.
class TestLogSides : public QObject {
    Q_OBJECT

    std::unique_ptr<LogCapture> log_;

    // The category of the first captured line holding the text, or "" when none does.
    QString categoryOf(const QString &text) const
    {
        for (const QString &line : log_->text().split(QLatin1Char('\n'))) {
            if (line.contains(text))
                return line.section(QStringLiteral(": "), 0, 0);
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("corvanta.*=true"));
        log_ = std::make_unique<LogCapture>();
    }

    // A PDF export crosses both sides: the application logs what it sends, the host what it
    // skips of it.
    void eachSideWritesUnderItsOwnName()
    {
        FakeHost host;
        host.hostChannel(QStringLiteral("corvanta.ai/pdf_export"))
            .setMethodCallHandler([](const engine::MethodCall &call, const engine::MethodResult &result) {
                const engine::Value *sections = call.arguments.find("sections");
                const engine::Value *image = sections && sections->asList() ? (*sections->asList())[0].find("imageBase64") : nullptr;
                if (image && image->asString())
                    decodePdfImage(QString::fromStdString(*image->asString()));
                result.success();
            });
        const PdfSection section{QStringLiteral("마인드맵"), QString(), QStringLiteral("not base64!")};
        await(PdfExporter().savePdf(QStringLiteral("제목"), QStringLiteral("file"), {section}));

        QCOMPARE(categoryOf(QStringLiteral("savePdf with 1 sections")), QStringLiteral("corvanta.app.pdf"));
        QCOMPARE(categoryOf(QStringLiteral("section picture skipped")), QStringLiteral("corvanta.host.pdf"));
    }
};

QTEST_GUILESS_MAIN(TestLogSides)
#include "test_log_sides.moc"
