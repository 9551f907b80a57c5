// Stored pictures: size limits, byte ranges read from the file, versions that stay in step
// with their rows, and what a start clears away.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "cloud_test_util.h"

namespace {

QByteArray picture(int size)
{
    QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8);
    for (int i = bytes.size(); i < size; ++i)
        bytes += char('a' + i % 26);
    return bytes;
}

struct Part {
    QByteArray contentRange;
    QByteArray bytes;
};

// The parts of a multipart/byteranges body.
QList<Part> partsOf(const QByteArray &body, const QByteArray &boundary)
{
    QList<Part> parts;
    const QByteArray delimiter = "--" + boundary + "\r\n";
    int at = body.indexOf(delimiter);
    while (at >= 0) {
        const int headersEnd = body.indexOf("\r\n\r\n", at);
        const int next = body.indexOf("\r\n--" + boundary, headersEnd);
        if (headersEnd < 0 || next < 0)
            break;
        Part part;
        for (const QByteArray &line : body.mid(at, headersEnd - at).split('\n'))
            if (line.toLower().startsWith("content-range:"))
                part.contentRange = line.mid(14).trimmed();
        part.bytes = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        at = body.indexOf(delimiter, next + 2);
    }
    return parts;
}

} // namespace

class TestLocalCloudStorage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(cloud.start(), qPrintable(cloud.errorString()));
        signIn();
        QCOMPARE(upload("ranges.png", kPicture, "image/png").status, 200);
    }

    void picturesAreTakenUpToFiveMegabytes()
    {
        QCOMPARE(upload("big.png", picture(5 * 1024 * 1024), "image/png").status, 200);
        const auto tooBig = upload("bigger.png", picture(5 * 1024 * 1024 + 1), "image/png");
        QCOMPARE(tooBig.status, 413);
        QCOMPARE(cloud.request("GET", publicPath("bigger.png")).status, 404);
    }

    void rangesOfAPicture_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("first");   // the bytes answered, for 200 and 206
        QTest::addColumn<int>("length");
        const int size = kPicture.size();
        QTest::newRow("none") << QByteArray() << 200 << 0 << size;
        QTest::newRow("first ten") << QByteArray("bytes=0-9") << 206 << 0 << 10;
        QTest::newRow("from an offset") << QByteArray("bytes=1000-") << 206 << 1000 << size - 1000;
        QTest::newRow("last five") << QByteArray("bytes=-5") << 206 << size - 5 << 5;
        QTest::newRow("past the end, clamped") << QByteArray("bytes=10-99999999") << 206 << 10 << size - 10;
        QTest::newRow("suffix longer than the file") << QByteArray("bytes=-99999999") << 206 << 0 << size;
        // A header that names no byte range asks for the whole file.
        QTest::newRow("not a range") << QByteArray("bytes=five-six") << 200 << 0 << size;
        QTest::newRow("another unit") << QByteArray("items=0-5") << 200 << 0 << size;
        QTest::newRow("last before first") << QByteArray("bytes=9-0") << 200 << 0 << size;
        QTest::newRow("starting past the end") << QByteArray("bytes=%1-").replace("%1", QByteArray::number(size)) << 416
                                               << 0 << 0;
        QTest::newRow("overlapping") << QByteArray("bytes=0-99,50-149") << 416 << 0 << 0;
        QTest::newRow("nine ranges") << QByteArray("bytes=0-0,2-2,4-4,6-6,8-8,10-10,12-12,14-14,16-16") << 416 << 0 << 0;
    }

    void rangesOfAPicture()
    {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(int, first);
        QFETCH(int, length);
        Headers headers;
        if (!range.isEmpty())
            headers.append(qMakePair(QByteArray("Range"), range));
        const auto reply = cloud.request("GET", publicPath("ranges.png"), {}, headers);
        QCOMPARE(reply.status, status);
        if (status == 416) {
            if (range.startsWith("bytes=") && range.at(6) >= '0' && range.at(6) <= '9')
                QCOMPARE(reply.header("Content-Range"), "bytes */" + QByteArray::number(kPicture.size()));
            return;
        }
        QCOMPARE(reply.body, kPicture.mid(first, length));
        QCOMPARE(reply.header("Content-Type"), QByteArray("image/png"));
        QCOMPARE(reply.header("Accept-Ranges"), QByteArray("bytes"));
        if (status == 206)
            QCOMPARE(reply.header("Content-Range"), QString("bytes %1-%2/%3")
                                                        .arg(first)
                                                        .arg(first + length - 1)
                                                        .arg(kPicture.size())
                                                        .toLatin1());
    }

    void aFewRangesComeAsParts()
    {
        const auto reply = cloud.request("GET", publicPath("ranges.png"), {}, {{"Range", "bytes=500-599, 0-9,-3"}});
        QCOMPARE(reply.status, 206);
        const auto match = QRegularExpression("^multipart/byteranges; boundary=(\\S+)$")
                               .match(QString::fromLatin1(reply.header("Content-Type")));
        QVERIFY(match.hasMatch());
        const QList<Part> parts = partsOf(reply.body, match.captured(1).toLatin1());
        QCOMPARE(parts.size(), 3);
        const QByteArray size = QByteArray::number(kPicture.size());
        QCOMPARE(parts[0].contentRange, "bytes 0-9/" + size);
        QCOMPARE(parts[0].bytes, kPicture.mid(0, 10));
        QCOMPARE(parts[1].contentRange, "bytes 500-599/" + size);
        QCOMPARE(parts[1].bytes, kPicture.mid(500, 100));
        QCOMPARE(parts[2].bytes, kPicture.right(3));
        QCOMPARE(reply.header("Content-Length").toInt(), reply.body.size());
    }

    // Asking for the whole file a thousand times once made the server copy it a thousand times.
    void thousandsOfRangesAreRefusedCheaply()
    {
        QByteArray range = "bytes=0-";
        for (int i = 1; i < 1000; ++i)
            range += ",0-";
        const auto reply = cloud.request("GET", publicPath("ranges.png"), {}, {{"Range", range}});
        QCOMPARE(reply.status, 416);
        QVERIFY(reply.body.size() < kPicture.size());
        QCOMPARE(cloud.request("GET", publicPath("ranges.png")).status, 200);
    }

    void aHeadAnswersTheLengthOnly()
    {
        const auto head = cloud.request("HEAD", publicPath("ranges.png"));
        QCOMPARE(head.status, 200);
        QCOMPARE(head.header("Content-Length").toInt(), kPicture.size());
        QVERIFY(head.body.isEmpty());
    }

    void replacingAPictureKeepsOneFileInStepWithItsRow()
    {
        QCOMPARE(upload("face.png", picture(3000), "image/png").status, 200);
        const QByteArray jpeg = QByteArray("\xff\xd8\xff", 3) + QByteArray(1200, 'j');
        QCOMPARE(upload("face.png", jpeg, "image/jpeg", true).status, 200);
        const auto read = cloud.request("GET", publicPath("face.png"));
        QCOMPARE(read.body, jpeg);
        QCOMPARE(read.header("Content-Type"), QByteArray("image/jpeg"));
        QCOMPARE(storedFiles().size(), 3);   // ranges.png, big.png, face.png: one file each
    }

    // What an interrupted run leaves: a half-written file, and a new version whose row never
    // committed. The next start removes both; the rows keep their files.
    void aStartClearsWhatAnInterruptedRunLeft()
    {
        const QStringList before = storedFiles();
        const QString folder = QFileInfo(before.first()).path();
        writeFile(folder + "/0123abcd.part-a1b2c3", "half");
        writeFile(before.first() + "-feedc0de", "a version no row names");
        writeFile(cloud.dataDir() + "/storage/elsewhere.part-000000", "half");
        cloud.stop();
        QVERIFY2(cloud.start(), qPrintable(cloud.errorString()));
        signIn();

        QCOMPARE(storedFiles(), before);
        QVERIFY(!QFile::exists(cloud.dataDir() + "/storage/elsewhere.part-000000"));
        QCOMPARE(cloud.request("GET", publicPath("ranges.png")).body, kPicture);
        QVERIFY(cloud.log().contains("removing an unfinished stored object"));
    }

private:
    inline static const QByteArray kPicture = picture(4096);

    void signIn()
    {
        const Json session = demoSession(cloud);
        token = tokenOf(session);
        userId = QString::fromStdString(session["user"]["id"]);
    }

    LocalCloudProcess::Reply upload(const QString &name, const QByteArray &bytes, const QByteArray &type, bool upsert = false)
    {
        return cloud.request("POST", "/storage/v1/object/avatars/" + userId + "/" + name, bytes,
                             {{"apikey", keyOf(cloud)}, {"Authorization", "Bearer " + token}, {"Content-Type", type},
                              {"x-upsert", upsert ? "true" : "false"}},
                             60000);
    }

    QString publicPath(const QString &name) const
    {
        return "/storage/v1/object/public/avatars/" + userId + "/" + name;
    }

    // Every file under the storage folder but the demo data's.
    QStringList storedFiles() const
    {
        QStringList files;
        QDirIterator it(cloud.dataDir() + "/storage", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        files.sort();
        return files;
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    LocalCloudProcess cloud{{"--seed-demo", "none"}};
    QByteArray token;
    QString userId;
};

QTEST_GUILESS_MAIN(TestLocalCloudStorage)
#include "test_localcloud_storage.moc"
