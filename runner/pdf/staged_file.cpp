#include "staged_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtGlobal>

#include "pdf_file_names.h"

namespace {

// The hidden name for the partial file: ".NAME.XXXXXX", the name shortened when the whole would
// be longer than the file system takes.
QString hiddenStagedName(const QString &folder, const QString &fileName)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString random(6, Qt::Uninitialized);
    for (QChar &c : random)
        c = QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    const qsizetype room = fileNameByteLimit(folder) - 2 - random.size(); // the dot before and after
    return QLatin1Char('.') + leadingUtf8Bytes(fileName, room) + QLatin1Char('.') + random;
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Gives the staged file its final name unless something holds that name by now. Each way down is
// for file systems that lack the one before it.
bool renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    if (::access(to.constData(), F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

} // namespace

StagedFile::StagedFile(QString path)
    : path_(std::move(path))
{
}

StagedFile::~StagedFile()
{
    discard();
}

bool StagedFile::fail()
{
    error_ = qt_error_string(errno);
    return false;
}

void StagedFile::discard()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    if (!stagedPath_.isEmpty())
        ::unlink(native(stagedPath_).constData());
}

bool StagedFile::open()
{
    const QFileInfo target(path_);
    const QString folder = target.absolutePath();
    // Created as any file the user saves (0666 less the umask), not private as temporary files are.
    // A file without a name is given one through /proc at the end.
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd_ = ::open(native(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            return true;
        if (errno != EOPNOTSUPP && errno != EISDIR) // EISDIR: a kernel without O_TMPFILE
            return fail();
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString staged = folder + QLatin1Char('/') + hiddenStagedName(folder, target.fileName());
        fd_ = ::open(native(staged).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            stagedPath_ = staged;
            return true;
        }
        if (errno != EEXIST)
            return fail();
    }
    return fail();
}

bool StagedFile::write(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail();
        }
        data += written;
        left -= written;
    }
    return true;
}

bool StagedFile::commit()
{
    if (::fsync(fd_) != 0 && errno != EINVAL)
        return fail();
    if (stagedPath_.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, native(path_).constData(), AT_SYMLINK_FOLLOW) != 0)
            return fail();
    } else {
        if (!renameWithoutReplacing(native(stagedPath_), native(path_)))
            return fail();
        stagedPath_.clear();
    }
    ::close(fd_);
    fd_ = -1;
    return true;
}
