// Copies of the program that take one restore lock together, each in a
// process of its own as copies are, on a file system without locks.
#include "platform/restorelock.h"
#include "support/limitedfilesystem.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Shared by the parent and the copies of one trial.
struct Tally {
    std::atomic<int> answered;
    std::atomic<int> taken;
};

// Runs `copies` processes that take the lock of `base` at once, released
// together by the end of a pipe; a copy that takes it holds it until every
// copy has its answer. Returns how many took it.
int takenTogether(const QString& base, int copies, Tally& tally) {
    tally.answered = 0;
    tally.taken = 0;
    int start[2];
    if (::pipe(start) != 0) return -1;
    QList<pid_t> children;
    for (int i = 0; i < copies; ++i) {
        const pid_t child = ::fork();
        if (child != 0) {
            children << child;
            continue;
        }
        ::close(start[1]);
        char go;
        (void)!::read(start[0], &go, 1);
        platform::RestoreLock lock;
        const bool took = lock.take(base) == platform::RestoreLock::Outcome::Taken;
        tally.taken += took;
        ++tally.answered;
        for (int waited = 0; took && tally.answered < copies && waited < 10000; ++waited)
            ::usleep(500);
        lock.release();
        ::_exit(0);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t child : children)
        ::waitpid(child, nullptr, 0);
    return tally.taken;
}

// Copies that were killed: one that took the lock, and with `claimed` one
// that was taking it over then.
void leaveStaleLock(const QString& base, bool claimed) {
    const pid_t child = ::fork();
    if (child == 0) {
        platform::RestoreLock lock;
        lock.take(base);
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    const QDir folder = QFileInfo(base).dir();
    const QString lock =
        folder.filePath(folder.entryList({".restore-*.lock"}, QDir::Files | QDir::Hidden).value(0));
    struct stat info {};
    if (claimed && ::stat(QFile::encodeName(lock).constData(), &info) == 0)
        QFile::copy(lock, lock + "." + QString::number(info.st_ino, 16));
}

} // namespace

class TestRestoreLock : public QObject {
    Q_OBJECT
  private slots:
    void oneCopyHoldsTheLock_data() {
        QTest::addColumn<int>("killed");
        QTest::addColumn<int>("missing");
        const int noLocks = LimitedFileSystem::NoLocks | LimitedFileSystem::TornWrites;
        const int noLinks = noLocks | LimitedFileSystem::NoLinks;
        for (const int missing : {noLocks, noLinks}) {
            const char* links = missing & LimitedFileSystem::NoLinks ? ", no hard links" : "";
            QTest::addRow("free name%s", links) << 0 << missing;
            QTest::addRow("after a killed copy%s", links) << 1 << missing;
            QTest::addRow("after copies killed while taking over%s", links) << 2 << missing;
        }
    }
    void oneCopyHoldsTheLock() {
        QFETCH(int, killed);
        QFETCH(int, missing);
        QTemporaryDir dir;
        const QString base = dir.path() + "/Caesar";
        auto* tally = static_cast<Tally*>(::mmap(nullptr, sizeof(Tally), PROT_READ | PROT_WRITE,
                                                 MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        QVERIFY(tally != MAP_FAILED);
        const auto unmap = qScopeGuard([&] { ::munmap(tally, sizeof(Tally)); });
        platform::RestoreLockPatienceMs = 0;
        LimitedFileSystem nfs(missing);
        int doubled = 0, none = 0;
        for (int trial = 0; trial < 100; ++trial) {
            if (killed) leaveStaleLock(base, killed > 1);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), killed);
            const int taken = takenTogether(base, 8, *tally);
            doubled += taken > 1;
            none += taken < 1;
        }
        QVERIFY2(doubled == 0 && none == 0,
                 qPrintable(QStringLiteral("of 100 trials %1 with two holders, %2 with none")
                                .arg(doubled)
                                .arg(none)));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestRestoreLock)
#include "tst_restorelock.moc"
