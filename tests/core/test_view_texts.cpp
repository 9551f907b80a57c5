// Every text element of the views draws its text as plain text. QML's Text (and Label,
// TextEdit, TextArea) reads anything that looks like markup as rich text by default, and the
// views show names, transcripts and messages from the cloud and from users: such a text must
// never turn bold, lose its line breaks or make the program fetch an "<img>" address. Views use
// PlainText; an element that means to draw markup says so with its own textFormat. The style's
// tooltip reads markup too, so an attached tooltip takes only a text of our own.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

QString appFolder()
{
    return qEnvironmentVariable("CORVANTA_SOURCE_DIR") + QStringLiteral("/app");
}

// The text from `open` (just after an element's "{") to its closing "}", skipping strings and
// comments.
QString elementBody(const QString &source, qsizetype open)
{
    int depth = 1;
    for (qsizetype i = open; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < source.size() && source.at(i) != c; ++i)
                if (source.at(i) == u'\\')
                    ++i;
        } else if (c == u'/' && i + 1 < source.size() && source.at(i + 1) == u'/') {
            i = source.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            return source.mid(open, i - open);
        }
    }
    return source.mid(open);
}

// The element's own lines: its body without the bodies of the elements and blocks inside it.
QString ownLines(const QString &body)
{
    QString own;
    int depth = 0;
    for (const QChar c : body) {
        if (c == u'{')
            ++depth;
        else if (c == u'}')
            --depth;
        else if (depth == 0)
            own += c;
    }
    return own;
}

int lineOf(const QString &source, qsizetype position)
{
    return int(source.first(position).count(u'\n')) + 1;
}

} // namespace

class TestViewTexts : public QObject {
    Q_OBJECT

    QStringList sources;

private slots:
    void initTestCase()
    {
        QDirIterator files(appFolder(), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            sources << files.next();
        QVERIFY2(sources.size() > 50, qPrintable(appFolder()));
    }

    void everyTextElementSaysHowItReadsItsText()
    {
        const QRegularExpression element(QStringLiteral("(?:^|[\\s{;:])(Text|Label|TextEdit|TextArea)\\s*\\{"),
                                         QRegularExpression::MultilineOption);
        const QRegularExpression format(QStringLiteral("(^|[\\s;])textFormat\\s*:"));
        QStringList bare;
        for (const QString &path : sources) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &match : element.globalMatch(source)) {
                if (!ownLines(elementBody(source, match.capturedEnd())).contains(format))
                    bare << QStringLiteral("%1:%2 %3").arg(QDir(appFolder()).relativeFilePath(path))
                                .arg(lineOf(source, match.capturedStart(1)))
                                .arg(match.captured(1));
            }
        }
        QVERIFY2(bare.isEmpty(), qPrintable(QStringLiteral("use PlainText: ") + bare.join(QStringLiteral(", "))));
    }

    void attachedToolTipsShowOnlyOurOwnWords()
    {
        // A binding other than one string literal.
        const QRegularExpression bound(QStringLiteral("ToolTip\\.text\\s*:\\s*+(?!\"[^\"\\n]*\"\\s*($|;|\\}))"),
                                       QRegularExpression::MultilineOption);
        QStringList found;
        for (const QString &path : sources) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &match : bound.globalMatch(source))
                found << QStringLiteral("%1:%2").arg(QDir(appFolder()).relativeFilePath(path))
                             .arg(lineOf(source, match.capturedStart()));
        }
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("data in a tooltip goes through PlainToolTip: ") +
                                             found.join(QStringLiteral(", "))));
    }
};

QTEST_GUILESS_MAIN(TestViewTexts)
#include "test_view_texts.moc"
