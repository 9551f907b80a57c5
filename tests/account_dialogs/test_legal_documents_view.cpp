#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

#include "dialog_window.h"
#include "account/legal/legal_documents.h"

// The terms of service and privacy policy: their content, and the view side by side with each
// document scrolling on its own, in the dialog the settings page opens.
class TestLegalDocumentsView : public QObject {
    Q_OBJECT

    std::unique_ptr<DialogWindow> w;

    QQuickItem *item(const char *name) const { return w->find(QString::fromLatin1(name)); }

    static QStringList titlesUnder(QQuickItem *document)
    {
        QStringList titles;
        collectTitles(document, &titles);
        return titles;
    }

    static void collectTitles(QQuickItem *item, QStringList *titles)
    {
        if (item->objectName() == QLatin1String("legalSectionTitle"))
            *titles << item->property("text").toString();
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            collectTitles(child, titles);
    }

    static qreal scrolled(QQuickItem *document)
    {
        return DialogWindow::findUnder(document, QStringLiteral("legalScroller"))->property("contentY").toReal();
    }

    void wheelOver(QQuickItem *target)
    {
        const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() * 0.7));
        QWheelEvent wheel(at, w->window->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -360), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w->window.get(), &wheel);
    }

private slots:
    void init()
    {
        w = std::make_unique<DialogWindow>();
        QVERIFY(w->ready());
    }

    void cleanup() { w.reset(); }

    void contentHasSevenClausesAndTenSections()
    {
        const auto clauses = legal_documents::termsClauses();
        QCOMPARE(clauses.size(), 7);
        const auto sections = legal_documents::privacySections();
        QCOMPARE(sections.size(), 10);
        for (int i = 0; i < clauses.size(); ++i) {
            QVERIFY(clauses[i].title.startsWith(QString::number(i + 1) + ". "));
            QVERIFY(!clauses[i].body.isEmpty());
        }
        for (int i = 0; i < sections.size(); ++i) {
            QVERIFY(sections[i].title.startsWith(QString::number(i + 1) + ". "));
            for (const QString &line : sections[i].lines)
                QVERIFY2(!line.trimmed().isEmpty(), qPrintable(sections[i].title));
        }
        QCOMPARE(clauses[4].title, QStringLiteral("5. 맴버쉽 결제, 해지 및 환불"));
        QCOMPARE(sections[8].title, QStringLiteral("9. 개인정보 보호책임자 및 문의"));
        QCOMPARE(sections[8].lines.size(), 5);
        QVERIFY(sections[9].lines.join(' ').contains(QStringLiteral("개인정보침해 신고센터")));
        QVERIFY(sections[9].lines.join(' ').contains(QStringLiteral("개인정보 분쟁조정위원회")));
    }

    void sideBySideInTheDialogAndEachScrollsOnItsOwn()
    {
        auto outcome = watch(askDialogView(w->root, QStringLiteral("account/legal/TermsDialog.qml")));
        QTRY_VERIFY(item("legalDocumentsView"));
        QQuickItem *view = item("legalDocumentsView");
        // The dialog keeps 76 from the sides and 58 from the top and bottom.
        QCOMPARE(view->mapRectToScene(QRectF(0, 0, view->width(), view->height())), QRectF(76, 58, 1560 - 152, 980 - 116));
        QCOMPARE(item("legalCard")->width(), 1020.0);
        QCOMPARE(item("legalCard")->height(), 600.0);
        QCOMPARE(item("legalHeaderTitle")->property("text").toString(), QStringLiteral("이용약관 및 개인정보 처리방침"));

        QQuickItem *terms = item("termsDocument");
        QQuickItem *privacy = item("privacyDocument");
        QCOMPARE(terms->width(), privacy->width());
        QStringList termsTitles;
        for (const auto &clause : legal_documents::termsClauses())
            termsTitles << clause.title;
        QStringList privacyTitles;
        for (const auto &section : legal_documents::privacySections())
            privacyTitles << section.title;
        QCOMPARE(titlesUnder(terms), termsTitles);
        QCOMPARE(titlesUnder(privacy), privacyTitles);
        QVERIFY(w->saveScreenshot(QStringLiteral("terms-and-privacy.png")));

        wheelOver(privacy);
        QTRY_VERIFY(scrolled(privacy) > 0);
        QCOMPARE(scrolled(terms), 0.0);
        wheelOver(terms);
        QTRY_VERIFY(scrolled(terms) > 0);
        QVERIFY(w->saveScreenshot(QStringLiteral("terms-and-privacy-scrolled.png")));

        QSignalSpy closing(view, SIGNAL(close()));
        w->click(item("legalClose"));
        QCOMPARE(closing.size(), 1);
        QTRY_VERIFY(outcome->done);
        QTRY_VERIFY(!item("legalDocumentsView"));
    }

    void aSmallWindowShrinksTheCardAndKeepsEqualWidths()
    {
        w->resize(900, 640);
        auto outcome = watch(askDialogView(w->root, QStringLiteral("account/legal/TermsDialog.qml")));
        QTRY_VERIFY(item("legalDocumentsView"));
        QQuickItem *card = item("legalCard");
        QCOMPARE(card->width(), 900.0 - 152);
        QCOMPARE(card->height(), 640.0 - 116 - 56);
        QCOMPARE(item("termsDocument")->width(), item("privacyDocument")->width());
        QVERIFY(w->saveScreenshot(QStringLiteral("terms-and-privacy-small.png")));
        w->click(item("legalClose"));
        QTRY_VERIFY(outcome->done);
    }
};

QTEST_MAIN(TestLegalDocumentsView)
#include "test_legal_documents_view.moc"
