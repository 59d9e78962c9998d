#pragma once
// The inside of the lesson list file, shared by its reading and writing and
// by the opening: the lists kept in memory for files that could not be saved.
#include "database/lessons.h"

#include <QSet>
#include <QString>

namespace lessonfile {

// The message for a list file that could not be written, with its cause when
// it is known.
QString listNotSavedText(const QString& path, const QString& cause);

// List files whose failed save an opening has told of, since the last save
// that worked.
QSet<QString>& unsavedListsTold();

// Takes the list kept for the file instead of reading it; false when there
// is none or the file has changed since.
bool takeKeptList(LessonList& list, const QString& path);

// Saves the list; a list that cannot be saved is kept for its file.
bool saveList(const LessonList& list, const QString& path, QString* error);

} // namespace lessonfile
