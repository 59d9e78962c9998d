/*
 * Runs a callback in a forked child that dies at a chosen point, past a file-size limit or at its
 * first fsync, and tells the parent how the child ended.
 */
#include "support/killedcopy.h"

#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::atomic<bool> killAtSync{false};

} // namespace

// Replaces the C library's fsync in this process; once armed, the child kills itself before
// forwarding.
extern "C" int fsync(int handle) {
    if (killAtSync.load()) ::kill(::getpid(), SIGKILL);
    static const auto forward = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return forward(handle);
}

int runKilled(KillPoint point, const std::function<void()>& work, qint64 bytes) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (point == KillPoint::PastSize) {
            // At its default action SIGXFSZ ends the child instead of failing the write.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(bytes);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        } else {
            killAtSync = true;
        }
        // Exceptions are swallowed and _exit skips exit handlers, so a normal end reports 0.
        try {
            work();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    // 600 polls of 100 ms give the one-minute wait; a child still running is then killed and
    // reaped.
    for (int waited = 0; waited < 600; ++waited) {
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        ::usleep(100000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}
