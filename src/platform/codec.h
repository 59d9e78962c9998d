#pragma once
// Word text is 8-bit. In memory it is a QString whose characters are the
// Windows-1252 decoding of the stored bytes (a fixed bijection of all 256
// bytes). A database's character set only changes how those bytes are shown
// and typed; these routines convert between bytes, stored text and shown text.
//
// A letter that no byte of the field's character set stands for (a polytonic
// Greek letter, a Latin long vowel, a Hebrew accent) is kept in the stored
// text as the letter itself: none of the 256 stored characters can be taken
// for it, so it reads back whole. Such text has no 8-bit form; whoever writes
// stored text to an 8-bit file asks fitsBytes() first.
//
// A letter of Windows-1252 that the field's code page lacks ("á", "ü", "ß" in
// a Greek field) cannot be stored as its byte, which that code page shows as
// another letter. It is kept in one of two forms that no byte stands for: its
// canonical decomposition, an ASCII letter followed by its combining mark
// (which is kept as itself, or as its byte where the code page has one), or,
// for a letter without one (ß, æ, ø, œ, ð, þ and their capitals, and the
// signs the code page lacks), the private-use character U+E000 + its
// Windows-1252 byte. Both show as the letter in every character set, so the
// stored text never changes when only the character set does.
#include <QByteArray>
#include <QString>

namespace platform::codec {

// Bytes of a file → stored text, and back. Characters that are not part of
// the stored alphabet become '?' (a decomposed Latin letter one '?').
QString fromBytes(const QByteArray& bytes);
QByteArray toBytes(const QString& stored);
QString fromBytes(const char* bytes, int length);

// Whether every character of the stored text is one of the 256 stored ones,
// so that toBytes() writes it without a "?".
bool fitsBytes(const QString& stored);

// The stored text as codes that compare and sort like its bytes: each of the
// 256 stored characters becomes the character of its byte value (U+0000 to
// U+00FF), a Latin letter kept decomposed becomes one code, U+E000 + its
// Windows-1252 byte (the form of a letter without a decomposition), and any
// other letter kept beyond them stays itself; both sort after the bytes. A
// control character outside the alphabet becomes U+FFFD. And back.
QString byteCodes(const QString& stored);
QString fromByteCodes(const QString& codes);

// The code a Latin letter of Windows-1252 is kept under where its code page
// lacks it: U+E000 + its byte. The code of a byte, whether a character is
// such a code, and the letter it stands for.
QChar latinLetterCode(unsigned char byte);
bool isLatinLetterCode(QChar c);
QChar latinLetterOfCode(QChar code);
// The stored text with every decomposed Latin letter (an ASCII letter and the
// one mark it composes with into a letter of Windows-1252) as its code, so
// that it is one character; every other mark stays, and nothing else is
// composed (Hebrew points and polytonic Greek stay as they are).
QString wholeLatinLetters(const QString& stored);
// Shown text with those letters composed, as a file for other programs holds
// them.
QString composedLatinLetters(const QString& shown);

// Stored text → what a widget shows for the given character set, and back.
// A shown letter the set has no byte for is stored as it is, a letter of
// Windows-1252 the set lacks as its decomposition or code (see above). What is
// shown is as long as what is stored, so a caret means the same in both once
// a decomposed letter is shown as such.
QString toDisplay(const QString& stored, int charset);
QString fromDisplay(const QString& shown, int charset);

// The characters of `shown` (each once, a letter with the accents that follow
// it as one) that a field of `charset` cannot store as a byte of its own: a
// polytonic Greek letter, "ā" in Windows-1252, "é" in a Greek field. An 8-bit
// file would hold them as "?". The symbol set is typed on the Latin keys, so
// it takes every letter of Windows-1252 as its byte. Charset 0 is
// Windows-1252, as the settings records store it.
QString charactersWithoutByte(const QString& shown, int charset);

// Stored text of one byte value, and the byte value of a stored character
// (-1 when the character is not one of the 256 stored ones).
QChar storedChar(unsigned char byte);
int storedByte(QChar c);

// How the older engine read a table stored under a DOS code page: each byte
// becomes the byte of the same character in the Windows code page of that
// script (437 and 850 → 1252, 737 → 1253, 862 → 1255), '?' where that code
// page lacks it. The 256 bytes of that mapping, or an empty array for a code
// page that has no such pair here.
QByteArray dosToWindowsMapping(int dosCodePage);

// The text cut to at most `length` characters where a letter ends: never
// between the halves of a letter beyond U+FFFF, nor between a letter and the
// accents or points that follow it (a Latin letter kept decomposed, a pointed
// Hebrew letter). Text of up to `length` characters comes back as it is.
QString cutToLength(const QString& text, qsizetype length);

// Memo fields keep their lines separated by CR LF; widgets work with "\n".
QString memoToWidget(const QString& stored);
QString memoFromWidget(const QString& shown);

} // namespace platform::codec
