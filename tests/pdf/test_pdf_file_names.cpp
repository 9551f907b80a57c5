#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "pdf/pdf_file_names.h"

class TestPdfFileNames : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    void touch(const QString &name)
    {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void cleanup()
    {
        for (const QString &name : QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden))
            QFile::remove(folder.filePath(name));
    }

    void sanitizesProposedNames_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Korean with colon and slash") << "회의록: 3/4 요약" << "회의록_ 3_4 요약.pdf";
        QTest::newRow("empty") << "" << "CORVANTA AI.pdf";
        QTest::newRow("spaces only") << "   " << "CORVANTA AI.pdf";
        QTest::newRow("line breaks and tabs only") << "\n\t\r\n" << "CORVANTA AI.pdf";
        QTest::newRow("ending kept in any case") << "Report.PDF" << "Report.PDF";
        QTest::newRow("mixed-case ending kept") << "memo.Pdf" << "memo.Pdf";
        QTest::newRow("other ending gets .pdf") << "notes.txt" << "notes.txt.pdf";
        QTest::newRow("outer spaces removed after replacing") << "  a?b  " << "a_b.pdf";
        QTest::newRow("each of the ten characters") << "a/\\?%*|\"<>:b" << "a__________b.pdf";
        QTest::newRow("neighbours give neighbouring underscores") << "x::y" << "x__y.pdf";
        QTest::newRow("replaced characters at the edges are not trimmed") << " :a: " << "_a_.pdf";
        QTest::newRow("inner line break kept") << "a\nb" << "a\nb.pdf";
        QTest::newRow("outer line breaks removed") << "\n 요약 \n" << "요약.pdf";
        QTest::newRow("only forbidden characters") << "///" << "___.pdf";
        QTest::newRow("NUL cannot cut the name short") << QStringLiteral("notes") + QChar(0) + QStringLiteral("x") << "notes_x.pdf";
        QTest::newRow("parent folder name") << ".." << "...pdf";
        QTest::newRow(".pdf is a whole ending, not pdf alone") << "mypdf" << "mypdf.pdf";
    }
    void sanitizesProposedNames()
    {
        QFETCH(QString, proposed);
        QFETCH(QString, expected);
        QCOMPARE(sanitizePdfFileName(proposed), expected);
    }

    void firstFreeNameIsNumbered_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("reserved");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList{} << QStringList{} << "CORVANTA AI.pdf" << "CORVANTA AI.pdf";
        QTest::newRow("second") << QStringList{"CORVANTA AI.pdf"} << QStringList{} << "CORVANTA AI.pdf"
                                << "CORVANTA AI 2.pdf";
        QTest::newRow("third") << QStringList{"CORVANTA AI.pdf", "CORVANTA AI 2.pdf"} << QStringList{}
                               << "CORVANTA AI.pdf" << "CORVANTA AI 3.pdf";
        QTest::newRow("gap is reused") << QStringList{"a.pdf", "a 3.pdf"} << QStringList{} << "a.pdf" << "a 2.pdf";
        QTest::newRow("ending keeps its case") << QStringList{"Report.PDF"} << QStringList{} << "Report.PDF"
                                               << "Report 2.PDF";
        QTest::newRow("only the last ending moves") << QStringList{"notes.txt.pdf"} << QStringList{}
                                                    << "notes.txt.pdf" << "notes.txt 2.pdf";
        QTest::newRow("no ending") << QStringList{"plain"} << QStringList{} << "plain" << "plain 2";
        QTest::newRow("reserved by an export in progress") << QStringList{} << QStringList{"x.pdf"} << "x.pdf"
                                                           << "x 2.pdf";
        QTest::newRow("reserved and existing") << QStringList{"x.pdf"} << QStringList{"x 2.pdf"} << "x.pdf"
                                               << "x 3.pdf";
        QTest::newRow("other names do not matter") << QStringList{"x 2.pdf", "y.pdf"} << QStringList{} << "x.pdf"
                                                   << "x.pdf";
    }
    void firstFreeNameIsNumbered()
    {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, reserved);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        for (const QString &file : existing)
            touch(file);
        QSet<QString> reservedPaths;
        for (const QString &file : reserved)
            reservedPaths.insert(folder.filePath(file));
        QCOMPARE(uniquePdfUrl(folder.path(), name, reservedPaths), folder.filePath(expected));
    }

    // A name longer than the file system takes (255 bytes here) loses the end of its stem, cut
    // between characters, and keeps its number and ending; a name that fits is left as it is.
    void longNamesAreShortenedToFit_data()
    {
        const QString hangul(90, QChar(0xD68C)); // 회: three bytes each
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("90 Hangul syllables") << QStringList{} << hangul + ".pdf" << hangul.left(83) + ".pdf";
        QTest::newRow("numbered") << QStringList{hangul.left(83) + ".pdf"} << hangul + ".pdf"
                                  << hangul.left(83) + " 2.pdf"; // 255 bytes
        QStringList nine{hangul.left(83) + ".pdf"};
        for (int n = 2; n <= 9; ++n)
            nine << hangul.left(83) + QStringLiteral(" %1.pdf").arg(n);
        QTest::newRow("a longer number takes more of the stem") << nine << hangul + ".pdf" << hangul.left(82) + " 10.pdf";
        QTest::newRow("exactly 255 bytes") << QStringList{} << QString(251, 'a') + ".pdf" << QString(251, 'a') + ".pdf";
        QTest::newRow("one byte more") << QStringList{} << QString(252, 'a') + ".PDF" << QString(251, 'a') + ".PDF";
        const QString face = QStringLiteral("\U0001F600"); // four bytes, two UTF-16 units
        QTest::newRow("not inside a surrogate pair") << QStringList{} << "a" + face.repeated(70) + ".pdf"
                                                     << "a" + face.repeated(62) + ".pdf";
        const QString accented = QStringLiteral("e\u0301"); // e and a combining acute accent: three bytes
        QTest::newRow("not inside a combining sequence") << QStringList{} << "x" + accented.repeated(100) + ".pdf"
                                                         << "x" + accented.repeated(83) + ".pdf";
        QTest::newRow("no space before the ending") << QStringList{} << QString(250, 'a') + " bbbbbbbbbb.pdf"
                                                    << QString(250, 'a') + ".pdf";
    }
    void longNamesAreShortenedToFit()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        for (const QString &file : existing)
            touch(file);
        const QString path = uniquePdfUrl(folder.path(), name);
        QCOMPARE(path, folder.filePath(expected));
        QVERIFY(expected.toUtf8().size() <= 255);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString())); // the system takes it
    }

    void danglingLinkOccupiesItsName()
    {
        QVERIFY(QFile::link(folder.filePath("gone.pdf"), folder.filePath("x.pdf")));
        QCOMPARE(uniquePdfUrl(folder.path(), "x.pdf"), folder.filePath("x 2.pdf"));
    }

    void folderIsOccupiedNameToo()
    {
        QVERIFY(QDir(folder.path()).mkdir("y.pdf"));
        QCOMPARE(uniquePdfUrl(folder.path(), "y.pdf"), folder.filePath("y 2.pdf"));
        QVERIFY(QDir(folder.filePath("y.pdf")).removeRecursively());
    }
};

QTEST_GUILESS_MAIN(TestPdfFileNames)
#include "test_pdf_file_names.moc"
