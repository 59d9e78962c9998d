/*
 * Catches unlink and rename in this process, checks each name against one pending hook, then
 * passes the call on to the next definition of that function. A BeforeNameGoes object registers
 * the hook under the mutex. The first call that matches takes and clears the hook, sets the
 * object's flag and runs the action; rename checks both names.
 */
#include "support/namehook.h"

#include <QFile>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

namespace {

struct Hook {
    QByteArray path;
    std::function<void()> action;
    bool* ran = nullptr;
};

std::mutex guard;

Hook& hook() {
    static Hook current;
    return current;
}

// The action runs without the guard: its own calls come back here.
void runIfItGoes(const char* path) {
    std::function<void()> action;
    {
        const std::lock_guard<std::mutex> held(guard);
        Hook& current = hook();
        if (current.path.isEmpty() || std::strcmp(path, current.path.constData()) != 0) return;
        action = std::move(current.action);
        *current.ran = true;
        // Clearing before the action runs keeps it to one run, and lets the action's own unlink or
        // rename calls pass straight through.
        current = Hook();
    }
    action();
}

} // namespace

BeforeNameGoes::BeforeNameGoes(const QString& path, std::function<void()> action) {
    const std::lock_guard<std::mutex> held(guard);
    hook() = {QFile::encodeName(path), std::move(action), &ran_};
}

BeforeNameGoes::~BeforeNameGoes() {
    const std::lock_guard<std::mutex> held(guard);
    if (!ran_) hook() = Hook();
}

extern "C" {

int unlink(const char* path) noexcept {
    runIfItGoes(path);
    // RTLD_NEXT finds the definition this one hides; the lookup happens once, on the first call.
    static const auto forward =
        reinterpret_cast<int (*)(const char*)>(::dlsym(RTLD_NEXT, "unlink"));
    return forward(path);
}

int rename(const char* from, const char* to) noexcept {
    runIfItGoes(from);
    runIfItGoes(to);
    static const auto forward =
        reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    return forward(from, to);
}
}
