// Every dialog's keys and presses, driven with real key and mouse events on the window: Return
// closes a message through its one button and leaves nothing in the way of the next click,
// confirms a destructive action only from its focused button, Escape dismisses where the
// dialog may be dismissed, a double click that opens a dialog leaves it open, and a withdrawn
// request closes its dialog.
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "find_named.h"
#include "ui/dialog_request.h"
#include "view_stage.h"

namespace {

// The dialogs under test as their pages declare them, opened the one way (Dialogs.open), over
// a button that counts its clicks and stands for whatever lies under a dialog.
const QByteArray kHostQml = R"(
import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App
Item {
    id: host
    anchors.fill: parent
    property int behindClicks: 0
    signal behindClicked()

    Button {
        objectName: "behind"
        x: 20; y: 20; width: 160; height: 48
        text: "뒤"
        onClicked: { host.behindClicks++; host.behindClicked() }
    }

    function show(kind, request) {
        const components = { message: message, signInMessage: signInMessage, notice: notice, pdfResult: pdfResult,
                             updateOffer: updateOffer, deletion: deletion, refund: refund, planChange: planChange }
        Dialogs.open(components[kind], host, request)
    }

    Component { id: message; MessageDialog {} }
    Component { id: signInMessage; LoginMessageDialog {} }
    Component { id: notice; GateNoticeDialog {} }
    Component { id: pdfResult; PdfResultDialog {} }
    Component { id: updateOffer; UpdateAvailableDialog {} }
    Component {
        id: deletion
        MessageDialog { cancelLabel: "취소"; confirmLabel: "삭제"; onConfirmed: request.answer(true); answer: false }
    }
    Component {
        id: refund
        MessageDialog {
            cancelLabel: "닫기"; confirmLabel: "취소 및 환불"; confirmColor: Theme.error
            onConfirmed: request.answer(true); answer: false
        }
    }
    Component {
        id: planChange
        PlanChangeConfirmDialog {
            texts: ({ title: "연간 맴버쉽으로 변경", currentPlan: "월간", newPlan: "연간", newPrice: "60,180원 / 년",
                      headline: "오늘 카드 청구 57,230원", detail: "", paymentMethod: "VISA **** 4242",
                      nextBilling: "2026.03.14" })
        }
    }
}
)";

// A request's answer, once its dialog has closed.
struct Asked {
    bool done = false;
    QVariant answer;
};

} // namespace

class TestDialogKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> host;
    QPointer<DialogRequest> lastRequest;

    QQuickItem *find(const char *name) const { return findNamed(window->contentItem(), QString::fromLatin1(name)); }
    int behindClicks() const { return host->property("behindClicks").toInt(); }

    // Asks for a dialog of that kind and watches its answer.
    std::shared_ptr<Asked> ask(const QString &kind)
    {
        auto asked = std::make_shared<Asked>();
        QQuickItem *shownOver = host.get();
        auto asking = DialogRequest::ask(shownOver, QStringLiteral("제목"), QStringLiteral("내용"),
                                         [this, shownOver, kind](DialogRequest *request) {
                                             lastRequest = request;
                                             QMetaObject::invokeMethod(shownOver, "show", Q_ARG(QVariant, kind),
                                                                       Q_ARG(QVariant, QVariant::fromValue(request)));
                                         });
        [](QCoro::Task<QVariant> running, std::shared_ptr<Asked> into) -> QCoro::Task<> {
            into->answer = co_await std::move(running);
            into->done = true;
        }(std::move(asking), asked);
        return asked;
    }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    void press(Qt::Key key, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString(),
                        autoRepeat);
        QCoreApplication::sendEvent(window.get(), &event);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, event.text(), autoRepeat);
        QCoreApplication::sendEvent(window.get(), &release);
    }

    // Tabs until the button of that name has the keyboard focus; false when it never does.
    bool tabTo(const char *name)
    {
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(window.get(), Qt::Key_Tab);
            if (QQuickItem *item = find(name); item && item->hasActiveFocus())
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        openViewStage(engine, window, {900, 640});
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void init()
    {
        QQmlComponent component(engine.get());
        component.setData(kHostQml, QUrl(QStringLiteral("qrc:/dialog_keys_test.qml")));
        QObject *created = component.beginCreate(engine->rootContext());
        QVERIFY2(created, qPrintable(component.errorString()));
        host.reset(qobject_cast<QQuickItem *>(created));
        host->setParentItem(window->contentItem());
        component.completeCreate();
    }

    void cleanup()
    {
        host.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase()
    {
        window.reset();
        engine.reset();
    }

    void returnClosesAMessageThroughItsOneButton_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("tabbed"); // the button given the keyboard focus first
        for (const bool tabbed : {false, true}) {
            const char *how = tabbed ? ", its button focused" : "";
            QTest::addRow("message%s", how) << "message" << "messageDialogConfirm" << tabbed;
            QTest::addRow("sign-in message%s", how) << "signInMessage" << "messageDialogConfirm" << tabbed;
            QTest::addRow("start-up notice%s", how) << "notice" << "confirmButton" << tabbed;
            QTest::addRow("PDF result%s", how) << "pdfResult" << "messageDialogConfirm" << tabbed;
        }
    }

    void returnClosesAMessageThroughItsOneButton()
    {
        QFETCH(QString, kind);
        QFETCH(QString, button);
        QFETCH(bool, tabbed);
        auto asked = ask(kind);
        QTRY_VERIFY(findNamed(window->contentItem(), button));
        QVERIFY(!find("behind")->hasActiveFocus());
        if (tabbed)
            QVERIFY(tabTo(qPrintable(button)));

        // A held Return (the one that opened the dialog, say) repeats: that closes nothing.
        press(Qt::Key_Return, true);
        QTest::qWait(20);
        QVERIFY(!asked->done);

        press(Qt::Key_Return);
        QTRY_VERIFY(asked->done);
        QVERIFY(!findNamed(window->contentItem(), button));
        // The very next click reaches what lies under the dialog.
        click(find("behind"));
        QCOMPARE(behindClicks(), 1);
    }

    void returnConfirmsADestructiveActionOnlyFromItsFocusedButton_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("focused"); // the button tabbed to before Return; none when empty
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("삭제, nothing focused") << "deletion" << "" << false << false;
        QTest::newRow("삭제, cancel focused") << "deletion" << "messageDialogCancel" << true << false;
        QTest::newRow("삭제, confirm focused") << "deletion" << "messageDialogConfirm" << true << true;
        QTest::newRow("취소 및 환불, nothing focused") << "refund" << "" << false << false;
        QTest::newRow("취소 및 환불, confirm focused") << "refund" << "messageDialogConfirm" << true << true;
    }

    void returnConfirmsADestructiveActionOnlyFromItsFocusedButton()
    {
        QFETCH(QString, kind);
        QFETCH(QString, focused);
        QFETCH(bool, closes);
        QFETCH(bool, confirmed);
        auto asked = ask(kind);
        QTRY_VERIFY(find("messageDialogConfirm"));
        if (!focused.isEmpty())
            QVERIFY(tabTo(qPrintable(focused)));
        press(Qt::Key_Return);
        QTest::qWait(50);
        QCOMPARE(asked->done, closes);
        if (closes)
            QCOMPARE(DialogRequest::isYes(asked->answer), confirmed);
    }

    void escapeTakesTheDismissingPathWhereItMay_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("closes");
        QTest::newRow("message") << "message" << true;
        QTest::newRow("update offer") << "updateOffer" << true;
        QTest::newRow("deletion") << "deletion" << true;
        QTest::newRow("plan change confirmation") << "planChange" << false;
    }

    void escapeTakesTheDismissingPathWhereItMay()
    {
        QFETCH(QString, kind);
        QFETCH(bool, closes);
        auto asked = ask(kind);
        QTRY_VERIFY(lastRequest);
        QTest::qWait(20);
        press(Qt::Key_Escape);
        QTest::qWait(50);
        QCOMPARE(asked->done, closes);
        // A dismissal answers no: no download, no deletion.
        QVERIFY(!DialogRequest::isYes(asked->answer));
        if (!closes)
            lastRequest->withdraw();
        QTRY_VERIFY(asked->done);
    }

    // The second press of a double click on a button that opens a dialog would land on the
    // dialog (outside it, or on its button) and close it before it was read.
    void aDoubleClickThatOpensADialogLeavesItOpen()
    {
        connect(host.get(), SIGNAL(behindClicked()), this, SLOT(askForMessage()));
        QQuickItem *behind = find("behind");
        QTest::mouseDClick(window.get(), Qt::LeftButton, {},
                           behind->mapToScene(QPointF(behind->width() / 2, behind->height() / 2)).toPoint());
        QTest::qWait(50);
        QCOMPARE(behindClicks(), 1);
        QVERIFY(find("messageDialogConfirm"));
        QVERIFY(lastRequest && !lastRequest->answered());
        // A click of its own, later, still closes it.
        click(behind);
        QTRY_VERIFY(!lastRequest || lastRequest->answered());
        QVERIFY(!find("messageDialogConfirm"));
    }

    void aWithdrawnRequestClosesItsDialog()
    {
        auto asked = ask(QStringLiteral("message"));
        QTRY_VERIFY(find("messageDialogConfirm"));
        lastRequest->withdraw();
        QTRY_VERIFY(asked->done);
        QVERIFY(!asked->answer.isValid());
        QVERIFY(!find("messageDialogConfirm"));
    }

public slots:
    // The button under the dialogs opens a message, as "PDF 저장" or "계정 만들기" open theirs.
    void askForMessage() { ask(QStringLiteral("message")); }
};

QTEST_MAIN(TestDialogKeys)
#include "test_dialog_keys.moc"
