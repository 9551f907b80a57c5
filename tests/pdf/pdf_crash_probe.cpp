// Writes one document into FOLDER and is killed at the moment the complete document would be given
// its name: what a crash or a power cut at the worst moment leaves behind. With
// --no-unnamed-files the kernel refuses unnamed files (O_TMPFILE) as network file systems do.
// Exits with 4 where it cannot install its seccomp filter.
//   pdf_crash_probe [--no-unnamed-files] FOLDER WARM_UP_FOLDER
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include <QGuiApplication>
#include <QStringList>

#include "pdf/corvanta_pdf_writer.h"

namespace {

#if defined(__x86_64__)
constexpr __u32 thisArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr __u32 thisArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr __u32 thisArchitecture = 0; // system call numbers not known here: no filter
#endif

// A seccomp filter: every call that gives a file a name (rename, link) kills the process; with
// refuseUnnamed, opening an unnamed file fails with EOPNOTSUPP.
bool installFilter(bool refuseUnnamed)
{
    if (thisArchitecture == 0)
        return false;
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, thisArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    std::vector<long> naming{SYS_renameat2, SYS_linkat};
#ifdef SYS_rename
    naming.insert(naming.end(), {SYS_rename, SYS_renameat, SYS_link});
#endif
    for (const long call : naming) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    if (refuseUnnamed) {
        program.insert(program.end(), {
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])), // the flags' low word
            BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, __O_TMPFILE, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        });
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &filter) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const bool refuseUnnamed = arguments.removeAll(QStringLiteral("--no-unnamed-files")) > 0;
    if (arguments.size() != 2)
        return 2;
    const QList<PdfSection> sections{{"전사", "01:05  화자 1: 오늘 회의에서는 다음 분기 계획을 논의했습니다.", std::nullopt}};
    // The fonts are found, and their caches written, before the filter: those files get names too.
    if (writeCorvantaPdf(arguments[1] + QStringLiteral("/준비.pdf"), QStringLiteral("준비"), sections))
        return 3;
    if (!installFilter(refuseUnnamed))
        return 4;
    writeCorvantaPdf(arguments[0] + QStringLiteral("/회의록.pdf"), QStringLiteral("회의록"), sections);
    return 0; // only when the document got its name without a call the filter watches
}
