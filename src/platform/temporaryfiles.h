#pragma once
// The hidden files the program writes beside a target before renaming them
// onto it, and their removal after the program was stopped part-way (killed,
// or the machine switched off) and left them behind. Only the names the
// program makes are ever removed, each to the letter: never a user's file,
// never a symbolic link, never a file another copy of the program writes.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform {

// Templates for QTemporaryFile, in `folder`:
// a file moved in from another file system (".move-XXXXXX.tmp"),
QString moveTemporaryTemplate(const QString& folder);
// a file of a restore waiting to be put in place (".restore-XXXXXX.tmp"),
QString restoreTemporaryTemplate(const QString& folder);
// the new table of a conversion of the table file `tableName` (".Caesar.ol-XXXXXX.tmp"),
QString conversionTemporaryTemplate(const QString& folder, const QString& tableName);
// a file written whole before it replaces its target (".olwrite-XXXXXX.tmp").
QString writeTemporaryTemplate(const QString& folder);

// Whether a file name is one of those above, or one the engine or the
// checked write routine adds to one of them (a journal, a file written
// under another name before it replaces the staged one), or one of the
// other temporary files the program writes: a backup's packed work file
// ("olx-XXXXXX.tmp"), the registry's copies ("registry-XXXXXX.tmp", with the
// lock and temporary file of QSettings) and the probe of the data folder.
bool isOwnTemporaryName(const QString& name);

// A writer holds a lock on its temporary file while it writes it, so that no
// copy of the program starting meanwhile takes it for a leftover. Where the
// file system has no locks, the file's age alone tells.
void markAsBeingWritten(int handle);

// A file still changed this recently may belong to another copy of the
// program running now; it stays until a later start.
constexpr qint64 LeftoverAgeSeconds = 60 * 60;

// Puts back the old files of a restore killed during its renames (see
// replacementjournal.h), then removes from `folder` the regular files with
// such names that were last changed before `changedBefore`, that no writer
// holds locked and that no restore uses: while a restore is at work in the
// folder (restorelock.h), none of a restore's files go. Returns how many
// were removed.
int removeLeftoverTemporaries(const QString& folder, const QDateTime& changedBefore);

// Run at start-up: removes the leftovers older than LeftoverAgeSeconds from
// each of `roots` and every folder directly below it (the program folder,
// the language folders, WorkDir's "data" and "backup" folders), and from
// each of `folders` (the registry's). Folders reached through a symbolic
// link are not entered.
void removeLeftoverTemporariesBelow(const QStringList& roots, const QStringList& folders = {});

} // namespace platform
