// The fortified header would define open64 itself.
#undef _FORTIFY_SOURCE
#include "support/limitedfilesystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Bit set of LimitedFileSystem features withheld, read by every wrapper below; 0 passes each call
// straight through.
std::atomic<int> missing{0};

bool lacks(int feature) {
    return (missing.load() & feature) != 0;
}

// Looks up the next definition of name after this one, the function each wrapper replaces.
template <typename Function> Function real(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

int refuse(int cause) {
    errno = cause;
    return -1;
}

using OpenFunction = int (*)(const char*, int, ...);

// The mode argument exists only with O_CREAT or O_TMPFILE; O_TMPFILE is compared whole because it
// includes the directory bit. Unnamed temporary files are refused while links are withheld, unless
// UnnamedFiles is also set.
int openLimited(OpenFunction forward, const char* path, int flags, va_list arguments) {
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        mode = mode_t(va_arg(arguments, int));
    const bool unnamedFiles = (missing.load() & LimitedFileSystem::UnnamedFiles) != 0;
    if (lacks(LimitedFileSystem::NoLinks) && !unnamedFiles && (flags & O_TMPFILE) == O_TMPFILE)
        return refuse(EOPNOTSUPP);
    return forward(path, flags, mode);
}

} // namespace

// Swaps in the new set and keeps the old one for the destructor to put back, so nested instances
// restore in reverse order.
LimitedFileSystem::LimitedFileSystem(int features) : before_(missing.exchange(features)) {}

LimitedFileSystem::~LimitedFileSystem() {
    missing = before_;
}

extern "C" {

int link(const char* from, const char* to) noexcept {
    if (lacks(LimitedFileSystem::NoLinks)) return refuse(EPERM);
    static const auto forward = real<int (*)(const char*, const char*)>("link");
    return forward(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) noexcept {
    if (lacks(LimitedFileSystem::NoLinks)) return refuse(EPERM);
    static const auto forward = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return forward(fromDir, from, toDir, to, flags);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to,
              unsigned int flags) noexcept {
    // Only the no-replace rename is refused; a plain rename still goes through.
    if (lacks(LimitedFileSystem::NoLinks) && (flags & RENAME_NOREPLACE)) return refuse(EINVAL);
    static const auto forward =
        real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return forward(fromDir, from, toDir, to, flags);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    static const auto forward = real<OpenFunction>("open64");
    const int handle = openLimited(forward, path, flags, arguments);
    va_end(arguments);
    return handle;
}

// The program's own calls, which name open() and not its 64-bit twin.
int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    static const auto forward = real<OpenFunction>("open");
    const int handle = openLimited(forward, path, flags, arguments);
    va_end(arguments);
    return handle;
}

// The program's own writes of short records, in pieces of a few bytes.
ssize_t pwrite(int handle, const void* bytes, size_t count, off_t at) {
    static const auto forward = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    // With TornWrites the data goes out in pieces of at most 8 bytes, yielding between them, so 20
    // bytes become 8, 8 and 4. An error after some bytes reports the count already written.
    if (!lacks(LimitedFileSystem::TornWrites)) return forward(handle, bytes, count, at);
    size_t done = 0;
    for (ssize_t n = 0; done < count; done += size_t(n), ::sched_yield()) {
        n = forward(handle, static_cast<const char*>(bytes) + done,
                    std::min<size_t>(count - done, 8), at + off_t(done));
        if (n <= 0) return done ? ssize_t(done) : n;
    }
    return ssize_t(done);
}

int flock(int handle, int operation) noexcept {
    // Locking fails with ENOLCK, as on a file system without locks.
    if (lacks(LimitedFileSystem::NoLocks)) return refuse(ENOLCK);
    static const auto forward = real<int (*)(int, int)>("flock");
    return forward(handle, operation);
}
}
