#pragma once
// The engine's LIKE: case-sensitive as the program needs it, and taking a
// Latin letter that a field keeps decomposed where its code page lacks the
// letter (platform/codec.h) as the one character it is, in the value and in
// the pattern: "_" stands for it, and its base letter alone is no match.
struct sqlite3;

namespace engine::detail {

// Puts this LIKE in place of SQLite's for LIKE without ESCAPE.
void installLetterLike(sqlite3* db);

} // namespace engine::detail
