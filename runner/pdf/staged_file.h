#pragma once

#include <QByteArray>
#include <QString>

// A file written away from its final name and moved there only once it is complete, so that a
// failed or interrupted write never leaves a partial document under the name. The partial file has
// no name at all where the file system allows it; elsewhere (network file systems) it has a hidden
// one beside the target (".NAME.XXXXXX"), so that even a crash leaves nothing the user sees.
// Completing never replaces a file that appeared under the final name in the meantime.
class StagedFile {
public:
    explicit StagedFile(QString path);
    ~StagedFile(); // drops the partial file unless it was committed
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    // Each returns false after recording the system's reason in errorString().
    bool open();
    bool write(const QByteArray &bytes);
    bool commit(); // flushed to the disk, then given the final name

    QString errorString() const { return error_; }

private:
    bool fail();
    void discard();

    QString path_;
    QString stagedPath_; // empty while the partial file has no name
    int fd_ = -1;
    QString error_;
};
