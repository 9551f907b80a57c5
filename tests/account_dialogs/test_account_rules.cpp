#include <QTest>

#include "account/account_rules.h"

// Which addresses and passwords the account dialogs accept.
class TestAccountRules : public QObject {
    Q_OBJECT

private slots:
    void signUpEmail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "new.user+tag@corvanta.test" << true;
        QTest::newRow("percent and dash") << "a_b%c-d@mail-server.co.kr" << true;
        QTest::newRow("two-letter top level") << "a@b.kr" << true;
        QTest::newRow("one-letter top level") << "a@b.c" << false;
        QTest::newRow("no dot in domain") << "user@localhost" << false;
        QTest::newRow("digits in top level") << "user@host.c0m" << false;
        QTest::newRow("blank inside") << "us er@corvanta.test" << false;
        QTest::newRow("surrounding blanks") << " user@corvanta.test " << false;
        QTest::newRow("trailing line break") << "user@corvanta.test\n" << false;
        QTest::newRow("two at-signs") << "a@b@corvanta.test" << false;
        QTest::newRow("korean local part") << "사용자@corvanta.test" << false;
        QTest::newRow("empty") << "" << false;
    }

    void signUpEmail()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidSignUpEmail(text), valid);
    }

    void resetEmail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "demo@corvanta.test" << true;
        QTest::newRow("any characters around the at-sign") << "사용자@회사.한국" << true;
        QTest::newRow("one-letter top level") << "a@b.c" << true;
        QTest::newRow("no dot after the at-sign") << "a.b@localhost" << false;
        QTest::newRow("blank inside") << "de mo@corvanta.test" << false;
        QTest::newRow("no-break space inside") << QString::fromUtf8("demo\u00a0x@corvanta.test") << false;
        QTest::newRow("two at-signs") << "a@b@c.d" << false;
        QTest::newRow("trailing line break") << "a@b.cd\n" << false;
        QTest::newRow("empty") << "" << false;
    }

    void resetEmail()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidEmail(text), valid);
    }

    // Sign-up and reset rules side by side: the reset needs no letter.
    void passwords_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("signUp");
        QTest::addColumn<bool>("reset");
        QTest::newRow("letters, digit, special") << "abcdef1!" << true << true;
        QTest::newRow("seven long") << "abcde1!" << false << false;
        QTest::newRow("no special") << "abcdefg1" << false << false;
        QTest::newRow("no digit") << "abcdefg!" << false << false;
        QTest::newRow("digits and specials only") << "1234567!" << false << true;
        QTest::newRow("blank counts toward the length") << "abc 12!x" << true << true;
        QTest::newRow("double quote is special") << "abcdef1\"" << true << true;
        QTest::newRow("dollar is special") << "abcdef1$" << true << true;
        QTest::newRow("dash is not special") << "abcdef1-" << false << false;
        QTest::newRow("underscore is not special") << "abcdef1_" << false << false;
        QTest::newRow("korean letters are not letters") << "가나다라1!가나" << false << true;
        QTest::newRow("full-width digit is not a digit") << QString::fromUtf8("abcdefg\uff11!") << false << false;
        QTest::newRow("empty") << "" << false << false;
    }

    void passwords()
    {
        QFETCH(QString, password);
        QFETCH(bool, signUp);
        QFETCH(bool, reset);
        QCOMPARE(isPasswordValid(password), signUp);
        QCOMPARE(isNewPasswordValid(password), reset);
    }

    void everySpecialCharacterCounts()
    {
        for (const QChar c : QStringLiteral("!@#$%^&*(),.?\":{}|<>"))
            QVERIFY2(containsSpecialCharacter(QString(c)), qPrintable(QString(c)));
        for (const QChar c : QStringLiteral("-_=+[]\\/;'`~ "))
            QVERIFY2(!containsSpecialCharacter(QString(c)), qPrintable(QString(c)));
    }
};

QTEST_GUILESS_MAIN(TestAccountRules)
#include "test_account_rules.moc"
