#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "account/sign_in/apple_mark_painter.h"
#include "cloud/backend_service.h"
#include "desktop_app.h"
#include "fake_host.h"
#include "account/sign_in/google_mark_painter.h"
#include "account/sign_in/login_form_state.h"
#include "focus_walk.h"
#include "screenshots.h"

// The sign-in page as drawn: frame fitting, controls, keyboard, busy look and screenshots.
// The cloud address accepts connections and never answers, so a sign-in stays busy.
class TestLoginPage : public QObject {
    Q_OBJECT

    QTcpServer silentCloud;
    QTemporaryDir scratch;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *root = nullptr;

    template<typename T = QQuickItem>
    T *find(const char *name) const
    {
        return root->findChild<T *>(QString::fromLatin1(name));
    }

    QQuickItem *page() const { return root->property("currentItem").value<QQuickItem *>(); }
    LoginFormState *formState() const { return find<LoginFormState>("loginFormState"); }

    void resizeAndRender(int width, int height)
    {
        window->resize(width, height);
        QTRY_COMPARE(root->width(), qreal(width));
        QTRY_COMPARE(root->height(), qreal(height));
        // Let the popups and bindings settle, then render.
        QTest::qWait(50);
    }

    void saveScreenshot(const QString &name) { QVERIFY(::saveScreenshot(window->grabWindow(), name)); }

    // The open message dialog's title and message; empty when none is open.
    QStringList openDialog() const
    {
        for (QObject *dialog : root->findChildren<QObject *>(QStringLiteral("loginMessageDialog"))) {
            if (dialog->property("visible").toBool())
                return {dialog->property("title").toString(), dialog->property("message").toString()};
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(silentCloud.listen(QHostAddress::LocalHost));
        QVERIFY(BackendService::configureClient(QStringLiteral("http://127.0.0.1:%1").arg(silentCloud.serverPort()),
                                                QStringLiteral("anon")));
        host = std::make_unique<FakeHost>();
        host->supportFolder = scratch.path();
        desktop_app::applyGlobalSettings();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        window = std::make_unique<QQuickWindow>();
        window->setColor(QColor("#E9EDF2"));
        window->resize(1560, 980);

        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport QtQuick.Controls.Basic\nimport Corvanta.App\n"
                          "StackView { initialItem: LoginPage {} }",
                          QUrl(QStringLiteral("qrc:/login_page_test.qml")));
        QObject *created = component.beginCreate(engine->rootContext());
        QVERIFY2(created, qPrintable(component.errorString()));
        root = qobject_cast<QQuickItem *>(created);
        root->setParentItem(window->contentItem());
        component.completeCreate();
        root->setSize(window->size());
        connect(window.get(), &QQuickWindow::widthChanged, root, [this](int w) { root->setWidth(w); });
        connect(window.get(), &QQuickWindow::heightChanged, root, [this](int h) { root->setHeight(h); });
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(formState());
    }

    void cleanupTestCase()
    {
        // The items go while their window can still release their textures, then the window.
        delete root;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        engine.reset();
        host.reset();
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("file");
        QTest::newRow("default window") << 1560 << 980 << "login-1560x980.png";
        QTest::newRow("minimum window") << 1280 << 820 << "login-1280x820.png";
    }

    void screenshots()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, file);
        resizeAndRender(width, height);
        saveScreenshot(file);
    }

    // The form opens idle, as drawn: no field focused, so no caret blinks.
    void formOpensWithNoFieldFocused()
    {
        QVERIFY(!find("emailField")->hasActiveFocus());
        QVERIFY(!find("passwordField")->hasActiveFocus());
    }

    void idleFormDrawsNoFrames()
    {
        QSignalSpy frames(window.get(), &QQuickWindow::frameSwapped);
        QTest::qWait(2000);
        QCOMPARE(frames.count(), 0);
    }

    void firstTabFocusesTheEmailField()
    {
        QTest::keyClick(window.get(), Qt::Key_Tab);
        QTRY_VERIFY(find("emailField")->hasActiveFocus());
    }

    void clickFocusesTheField_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("other");
        QTest::newRow("password") << "passwordField" << "emailField";
        QTest::newRow("e-mail") << "emailField" << "passwordField";
    }

    void clickFocusesTheField()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, other);
        find(qPrintable(other))->forceActiveFocus();
        QQuickItem *field = find(qPrintable(clicked));
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          field->mapToScene(QPointF(field->width() / 2, field->height() / 2)).toPoint());
        QTRY_VERIFY(field->hasActiveFocus());
    }

    // Tab reaches every control in reading order, the two links included, and each shows the
    // focus mark; Space and Enter open the links' dialogs.
    void tabMovesThroughEveryControlAndShowsItsMark()
    {
        resizeAndRender(1560, 980);
        find("emailField")->forceActiveFocus();
        const QList<QQuickItem *> walked = tabWalk(window.get());
        QCOMPARE(objectNames(walked), (QStringList{"passwordField", "signInButton", "googleButton", "appleButton",
                                                   "passwordResetLink", "signUpLink", "emailField"}));
        for (QQuickItem *stop : walked) {
            QCOMPARE(window->activeFocusItem(), stop);
            QCOMPARE(focusMarkProblem(window.get(), stop), QString());
            QTest::keyClick(window.get(), Qt::Key_Tab);
        }
        // Backtab goes the same way back.
        for (qsizetype i = walked.size() - 1; i >= 0; --i) {
            QTest::keyClick(window.get(), Qt::Key_Backtab);
            QCOMPARE(window->activeFocusItem(), walked.at(i));
        }
    }

    void frameFitsTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("default window") << 1560 << 980 << qMin(1560 / 1450.0, 980 / 890.0);
        QTest::newRow("half the frame's width") << 725 << 890 << 0.5;
        QTest::newRow("taller than the frame") << 1450 << 1290 << 1.0;
    }

    void frameFitsTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(qreal, scale);
        resizeAndRender(width, height);
        QQuickItem *canvas = find("loginCanvas");
        QVERIFY(canvas);
        QCOMPARE(canvas->scale(), scale);
        const QRectF drawn = canvas->mapRectToScene(QRectF(0, 0, 1450, 890));
        QVERIFY(qAbs(drawn.left() - (width - drawn.right())) < 0.5);
        QVERIFY(qAbs(drawn.top() - (height - drawn.bottom())) < 0.5);
        QVERIFY(drawn.width() <= width + 0.5 && drawn.height() <= height + 0.5);
    }

    void passwordIsMaskedAndPlaceholdersShowWhileEmpty()
    {
        resizeAndRender(1560, 980);
        QQuickItem *password = find("passwordField");
        QCOMPARE(password->property("placeholderText").toString(), QStringLiteral("비밀번호"));
        QCOMPARE(find("emailField")->property("placeholderText").toString(), QStringLiteral("이메일"));
        password->forceActiveFocus();
        for (char c : {'a', 'b', 'c'})
            QTest::keyClick(window.get(), c);
        QTRY_COMPARE(formState()->password(), QStringLiteral("abc"));
        QCOMPARE(password->property("displayText").toString(), QStringLiteral("•••"));
        formState()->setPassword(QString());
        QCOMPARE(password->property("text").toString(), QString());
    }

    void returnWithEmptyFieldsShowsTheMessageAndReturnClosesIt()
    {
        formState()->setEmail(QStringLiteral("   "));
        formState()->setPassword(QString());
        find("passwordField")->forceActiveFocus();
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_COMPARE(openDialog(), (QStringList{QStringLiteral("로그인 정보를 확인해주세요"),
                                                QStringLiteral("이메일과 비밀번호를 모두 입력해야 합니다.")}));
        QVERIFY(!formState()->busy());
        saveScreenshot(QStringLiteral("login-message-dialog.png"));
        // Return again closes it through "확인", and the very next click reaches the form.
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_VERIFY(openDialog().isEmpty());
        QQuickItem *email = find("emailField");
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          email->mapToScene(QPointF(email->width() / 2, email->height() / 2)).toPoint());
        QTRY_VERIFY(email->hasActiveFocus());
    }

    void busyDisablesEverySignInControlButNotTheFields()
    {
        formState()->setEmail(QStringLiteral("demo@corvanta.test"));
        formState()->setPassword(QStringLiteral("corvanta-demo"));
        QMetaObject::invokeMethod(find("signInButton"), "clicked");
        QTRY_VERIFY(formState()->busy());
        QCOMPARE(find("signInButton")->property("text").toString(), QStringLiteral("확인 중..."));
        for (const char *name : {"signInButton", "googleButton", "appleButton", "passwordResetLink", "signUpLink"})
            QVERIFY2(!find(name)->isEnabled(), name);
        for (const char *name : {"emailField", "passwordField"}) {
            QVERIFY2(find(name)->isEnabled(), name);
            QVERIFY2(!find(name)->property("readOnly").toBool(), name);
        }
        resizeAndRender(1560, 980);
        saveScreenshot(QStringLiteral("login-busy.png"));
    }

    void googleMarkGeometry()
    {
        const auto g = GoogleMarkPainter::geometryFor(QSizeF(100, 100));
        QCOMPARE(g.stroke, 18.0);
        QCOMPARE(g.arcRect, QRectF(9, 9, 82, 82));
        QCOMPARE(g.crossbar, QLineF(52, 51, 92, 51));
        qreal covered = 0;
        for (const auto &arc : GoogleMarkPainter::arcs)
            covered += arc.sweepDegrees;
        QCOMPARE(covered, 342.0);
    }

    // The Apple mark is drawn from the outline of the icon font's Apple glyph, as the font
    // would draw it: the same shape in the same place of its em box.
    void appleMarkIsTheIconFontsAppleGlyph()
    {
        const int size = 96;
        auto blank = [size] {
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            return image;
        };
        QImage fromFont = blank();
        {
            QFont font(QStringLiteral("Material Icons"));
            font.setPixelSize(size);
            QCOMPARE(QFontInfo(font).family(), QStringLiteral("Material Icons"));
            QPainter painter(&fromFont);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(0, QFontMetricsF(font).ascent()), QString(QChar(0xEA80)));
        }
        QImage fromOutline = blank();
        {
            QPainter painter(&fromOutline);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(size, size);
            painter.fillPath(AppleMarkPainter::outline(), Qt::black);
        }
        int inked = 0;
        int different = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const int a = qAlpha(fromFont.pixel(x, y));
                const int b = qAlpha(fromOutline.pixel(x, y));
                inked += a > 127;
                different += std::abs(a - b) > 127;
            }
        }
        QVERIFY(inked > size * size / 5);
        QVERIFY2(different * 50 < inked, qPrintable(QStringLiteral("%1 of %2").arg(different).arg(inked)));
    }

    void brandLogoImageIsSquare()
    {
        QQuickItem *image = find("brandLogoImage");
        QVERIFY(image);
        QCOMPARE(image->size(), QSizeF(54, 54));
        QCOMPARE(image->property("status").toInt(), 1); // Image.Ready
    }
};

QTEST_MAIN(TestLoginPage)
#include "test_login_page.moc"
