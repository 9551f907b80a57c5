#include <QSignalSpy>
#include <QTest>

#include "release_gate/app_release_gate.h"
#include "release_gate/release_gate_screen_state.h"

using supabase::Json;

Q_DECLARE_METATYPE(GateDialog::Kind)

class TestReleaseGateRules : public QObject {
    Q_OBJECT

private slots:
    void comparesTheBuiltInVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("expected");
        // As a minimum supported version, -1 blocks; as the latest version, -1 offers an update.
        QTest::newRow("next patch") << "1.0.4" << -1;
        QTest::newRow("same") << "1.0.3" << 0;
        QTest::newRow("build metadata dropped") << "1.0.3+9" << 0;
        QTest::newRow("missing piece is 0") << "1.0" << 1;
        QTest::newRow("fourth piece ignored") << "1.0.3.7" << 0;
        QTest::newRow("older minor with big patch") << "0.9.12" << 1;
        QTest::newRow("single major") << "2" << -1;
        QTest::newRow("pieces compare as numbers") << "1.0.10" << -1;
        QTest::newRow("older patch") << "1.0.2" << 1;
        QTest::newRow("letters only are 0.0.0") << "latest" << 1;
        QTest::newRow("blanks around pieces") << " 1 . 0 . 4 " << -1;
        QTest::newRow("suffix makes the piece 0") << "1.0.3-beta" << 1;
        QTest::newRow("empty text") << "" << 1;
        QTest::newRow("only build metadata") << "+1.0.4" << 1;
        QTest::newRow("newer major, older rest") << "2.0.0" << -1;
    }

    void comparesTheBuiltInVersion()
    {
        QFETCH(QString, version);
        QFETCH(int, expected);
        QCOMPARE(appVersion, QStringLiteral("1.0.3"));
        QCOMPARE(compareAppVersion(version), expected);
    }

    void parsesOneVersionPiece_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("digits") << "12" << qint64(12);
        QTest::newRow("trimmed") << " \t7\n" << qint64(7);
        QTest::newRow("plus sign") << "+5" << qint64(5);
        QTest::newRow("minus sign") << "-3" << qint64(-3);
        QTest::newRow("leading zeros") << "007" << qint64(7);
        QTest::newRow("letters") << "x" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("exponent") << "1e3" << qint64(0);
        QTest::newRow("hexadecimal") << "0x10" << qint64(0);
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << qint64(0);
        QTest::newRow("inner blank") << "1 2" << qint64(0);
    }

    void parsesOneVersionPiece()
    {
        QFETCH(QString, piece);
        QFETCH(qint64, expected);
        QCOMPARE(parseVersionPart(piece), expected);
    }

    void readsTheGateFromJson()
    {
        const AppReleaseGate defaults = AppReleaseGate::fromJson(Json::object());
        QCOMPARE(defaults.latestVersion, QStringLiteral("0.0.0"));
        QCOMPARE(defaults.minSupportedVersion, QStringLiteral("0.0.0"));
        QCOMPARE(defaults.downloadUrl, QString());
        QVERIFY(!defaults.noticeTitle && !defaults.noticeBody && !defaults.noticeActive);

        const AppReleaseGate nulls = AppReleaseGate::fromJson(Json::parse(
            R"({"latestVersion":null,"minSupportedVersion":null,"downloadUrl":null,"noticeTitle":null,"noticeBody":null,"noticeActive":null})"));
        QCOMPARE(nulls, defaults);

        const AppReleaseGate typed = AppReleaseGate::fromJson(Json::parse(
            R"({"latestVersion":2,"minSupportedVersion":1.5,"downloadUrl":"  ","noticeTitle":"","noticeBody":"본문","noticeActive":true})"));
        QCOMPARE(typed.latestVersion, QStringLiteral("2"));
        QCOMPARE(typed.minSupportedVersion, QStringLiteral("1.5"));
        QCOMPARE(typed.downloadUrl, QStringLiteral("  "));
        QCOMPARE(typed.noticeTitle, std::optional<QString>(QString()));
        QCOMPARE(typed.noticeBody, std::optional<QString>(QStringLiteral("본문")));
        QVERIFY(typed.noticeActive);
    }

    void choosesAtMostOneDialog_data()
    {
        QTest::addColumn<QByteArray>("gateJson");
        QTest::addColumn<GateDialog::Kind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");

        const QString offer110 = QStringLiteral("최신 버전 1.1.0 이(가) 나왔습니다. 지금 받아 업데이트할 수 있어요. (현재 1.0.3)");
        QTest::newRow("active notice with empty texts falls through to the offer")
            << QByteArray(R"({"latestVersion":"1.1.0","noticeActive":true,"noticeTitle":"","noticeBody":""})")
            << GateDialog::Kind::UpdateAvailable << QStringLiteral("새 버전이 있어요") << offer110;
        QTest::newRow("body only is titled 공지 and beats the offer")
            << QByteArray(R"({"latestVersion":"1.1.0","noticeActive":true,"noticeBody":"점검 안내"})")
            << GateDialog::Kind::Notice << QStringLiteral("공지") << QStringLiteral("점검 안내");
        QTest::newRow("title only has empty content")
            << QByteArray(R"({"latestVersion":"1.0.3","noticeActive":true,"noticeTitle":"알림"})")
            << GateDialog::Kind::Notice << QStringLiteral("알림") << QString();
        QTest::newRow("blank title is not empty")
            << QByteArray(R"({"noticeActive":true,"noticeTitle":" "})")
            << GateDialog::Kind::Notice << QStringLiteral(" ") << QString();
        QTest::newRow("active given as text is inactive")
            << QByteArray(R"({"latestVersion":"1.0.3","noticeActive":"true","noticeTitle":"알림","noticeBody":"본문"})")
            << GateDialog::Kind::None << QString() << QString();
        QTest::newRow("inactive notice leaves the offer")
            << QByteArray(R"({"latestVersion":"1.0.10","noticeActive":false,"noticeTitle":"알림"})")
            << GateDialog::Kind::UpdateAvailable << QStringLiteral("새 버전이 있어요")
            << QStringLiteral("최신 버전 1.0.10 이(가) 나왔습니다. 지금 받아 업데이트할 수 있어요. (현재 1.0.3)");
        QTest::newRow("same version offers nothing") << QByteArray(R"({"latestVersion":"1.0.3"})")
                                                     << GateDialog::Kind::None << QString() << QString();
        QTest::newRow("older version offers nothing") << QByteArray(R"({"latestVersion":"1.0.2"})")
                                                      << GateDialog::Kind::None << QString() << QString();
        QTest::newRow("latest as a number") << QByteArray(R"({"latestVersion":2})")
                                            << GateDialog::Kind::UpdateAvailable << QStringLiteral("새 버전이 있어요")
                                            << QStringLiteral("최신 버전 2 이(가) 나왔습니다. 지금 받아 업데이트할 수 있어요. (현재 1.0.3)");
    }

    void choosesAtMostOneDialog()
    {
        QFETCH(QByteArray, gateJson);
        QFETCH(GateDialog::Kind, kind);
        QFETCH(QString, title);
        QFETCH(QString, content);
        const GateDialog dialog = gateDialogFor(AppReleaseGate::fromJson(Json::parse(gateJson.toStdString())));
        QCOMPARE(dialog.kind, kind);
        QCOMPARE(dialog.title, title);
        QCOMPARE(dialog.content, content);
    }

    void quotesBothVersionsOnTheUpdateRequiredPage()
    {
        AppReleaseGate gate;
        gate.latestVersion = QStringLiteral("1.2.0");
        QCOMPARE(updateRequiredMessage(gate),
                 QStringLiteral("현재 버전(1.0.3)은 더 이상 사용할 수 없습니다.\n최신 버전 1.2.0을(를) 받아 다시 실행해주세요."));
    }

    void aFreshStateWaitsAndShowsNoDialog()
    {
        ReleaseGateScreenState state;
        QVERIFY(!state.gateChecked());
        QVERIFY(!state.blocked());
        QVERIFY(!state.hasGate());
        QVERIFY(!state.dialogsScheduled());
        QSignalSpy notices(&state, &ReleaseGateScreenState::noticeDialogRequested);
        QSignalSpy offers(&state, &ReleaseGateScreenState::updateAvailableDialogRequested);
        state.showGateDialogs();
        QCOMPARE(notices.size() + offers.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestReleaseGateRules)
#include "test_release_gate_rules.moc"
