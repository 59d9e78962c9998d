#pragma once
// A copy of the program killed part-way: `work` runs in a child process,
// which dies as a killed program does, without any clean-up of its own.
#include <QtGlobal>
#include <functional>

enum class KillPoint {
    // By SIGXFSZ at its first write that would take a file past `bytes`: in
    // the middle of a file.
    PastSize,
    // By SIGKILL at its first fsync(): a file written whole that is not yet
    // in its place.
    AtFirstSync,
};

// Returns the signal that ended the child, 0 when `work` ran to its end, -1
// when the child could not be made or did not end within a minute.
int runKilled(KillPoint point, const std::function<void()>& work, qint64 bytes = 0);
