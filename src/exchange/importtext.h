#pragma once
// The text of a file to read words from. A word list may be 8-bit
// (Windows-1252, as exports and older lists are) or UTF-8; the file is read
// piece by piece, so that a file of any size costs the import only what it
// keeps of it. Widget-free.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

// Lines (counted from 1) that hold bytes a UTF-8 file cannot hold: the first
// few of them and how many there are in all.
struct ForeignByteLines {
    static constexpr int Named = 5;
    QVector<int> first;
    int count = 0;
    QString file; // the file's path, where one is read
};

// Tells, from all of a file's bytes given one piece after another, whether
// it says UTF-8: it starts with a byte-order mark, or it holds characters
// beyond ASCII written as UTF-8 and more of them than bytes that are not
// UTF-8. An ordinary 8-bit list has no or hardly any such characters, since
// after a letter of Windows-1252 there rarely stands a byte that continues
// it as UTF-8.
class Utf8Census {
  public:
    void add(QByteArrayView bytes);
    bool saysUtf8() const { return bom_ || (letters_ > 0 && letters_ > foreign_); }
    bool holdsNul() const { return nul_; }

  private:
    QByteArray carry_; // a sequence cut off by the end of the piece
    QByteArray head_;  // the file's first bytes, for its mark
    bool bom_ = false;
    bool nul_ = false;
    qint64 letters_ = 0;
    qint64 foreign_ = 0;
};

// Turns bytes into text piece by piece. UTF-8 text is Unicode text; a byte
// that is no part of a UTF-8 character (a word saved in Windows-1252, an
// overlong form, an encoded surrogate, a cut-off sequence) becomes its
// Windows-1252 letter where it stands. 8-bit text becomes stored text, one
// character per byte. Either way a byte-order mark at the start of a line
// (lists joined one after another) is no part of the text.
class ImportDecoder {
  public:
    explicit ImportDecoder(bool utf8) : utf8_(utf8) {}
    // Appends the text of the next bytes to `out`; `last` with the file's last bytes.
    void decode(QByteArrayView bytes, bool last, QString& out);
    const ForeignByteLines& foreignLines() const { return foreign_; }

  private:
    bool utf8_;
    QByteArray carry_;
    ForeignByteLines foreign_;
    int line_ = 1;
    int foreignLine_ = 0; // the last line named in foreign_
    bool lineStart_ = true;
    bool afterCr_ = false;
};

// A file of words opened for reading piece by piece.
class ImportTextFile {
  public:
    // Opens the file. An export file is 8-bit unless it starts with a
    // byte-order mark; for any other list all bytes are looked at first
    // (Utf8Census). False with `error` set when it cannot be opened.
    bool open(const QString& path, bool exportFile, QString* error);
    bool utf8() const { return utf8_; }
    bool holdsNul() const { return nul_; }
    qint64 size() const { return size_; }
    qint64 bytesRead() const { return read_; }
    // Appends the next piece of text to `out`; false once the file is read
    // (or a read failed: error() says why).
    bool next(QString& out);
    // Reads at most `bytes` bytes more and appends their text.
    void readAhead(qint64 bytes, QString& out);
    const QString& error() const { return error_; }
    const ForeignByteLines& foreignLines() const { return decoder_.foreignLines(); }

  private:
    bool readFailed();
    QFile file_;
    QString path_;
    ImportDecoder decoder_{false};
    bool utf8_ = false;
    bool nul_ = false;
    bool done_ = false;
    qint64 size_ = 0;
    qint64 read_ = 0;
    QString error_;
};

// The text of a whole file held in memory, for short texts and tests.
struct ImportText {
    QString content;   // stored text, or Unicode text when utf8
    bool utf8 = false; // values still need converting into stored text
    ForeignByteLines foreignLines;
};
// A word list: UTF-8 when it says so (Utf8Census) and `allowUtf8`.
ImportText DecodeImportFile(const QByteArray& bytes, bool allowUtf8);
// An export file: 8-bit, or UTF-8 when it starts with the byte-order mark
// that an export of letters beyond the code page writes.
ImportText DecodeExportFile(const QByteArray& bytes);
