#pragma once
// Writing a file whole or not at all. Every file the program writes goes
// through here.
//
// The new contents go to a temporary file beside the target, every block
// straight to it with each count and error checked; commit() syncs the file
// and only then renames it over the target. After any failure the target
// stays exactly as it was, and errorText() names the cause in German.
//
// QSaveFile is not used: with Qt 6.4 its commit() reports success after a
// buffered write fell short, and where the file system makes no files
// without a name (exFAT, FAT, many FUSE mounts) it names its temporary file
// "<target>.XXXXXX", which no clean-up can tell from a user's file. Here the
// temporary file has no name while it is written where the file system
// allows that, so a program killed meanwhile leaves nothing; elsewhere it is
// named ".olwrite-XXXXXX.tmp" (temporaryfiles.h) and locked while written, and
// the start-up's clean-up removes it once it is old.
#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace platform {

class SafeFile : public QIODevice {
  public:
    // A symbolic link at `path` is written through, to the file it names.
    explicit SafeFile(const QString& path);
    // Drops what was not committed.
    ~SafeFile() override;
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    QString fileName() const { return path_; }

    // Creates the temporary file beside the target.
    bool open();
    // Writes everything or fails; after a failure nothing more is written and
    // commit() refuses. The QIODevice interface (write(), streams) ends here too.
    bool writeAll(const QByteArray& bytes);
    // Syncs and renames the temporary file over the target.
    bool commit();
    // Drops what was written; the target is untouched.
    void discard();

    bool failed() const { return !error_.isEmpty(); }
    // The cause of the first failure, German, one sentence; empty when none.
    QString errorText() const { return error_; }

    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char* data, qint64 length) override;
    qint64 writeData(const char* data, qint64 length) override;

  private:
    bool createTemporary(unsigned mode);
    bool createNamedTemporary(unsigned mode);
    bool nameTemporary();
    bool copyToNamedTemporary();
    void fail(int error);
    void closeHandle();

    QString path_;
    QString target_;    // the file written, after symbolic links
    QString temporary_; // empty while the file has no name
    int handle_ = -1;
    QString error_;
};

// Writes `bytes` as the whole content of `path`. On failure `error` (when
// given) gets the German cause and the old file stays as it was.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Copies `source` over `target` through a SafeFile, keeping the source's
// permissions; a failed copy leaves an existing target as it was. Only a
// regular file is copied: a FIFO would block, a device never end.
bool copyWholeFile(const QString& source, const QString& target, QString* error = nullptr);

// Gives the file `path` the free name `other` as well: a hard link, or where
// the file system has none a copy through copyWholeFile. Fails with errno
// EEXIST, and copies nothing, when something stands at `other`.
bool addSecondName(const QString& path, const QString& other, QString* error = nullptr);

// The German sentence for an errno value of a failed write. EACCES and EPERM
// read as a missing permission: a caller whose call answers EPERM for a
// missing feature (a hard link on a file system without them) must not pass
// it on.
QString writeErrorText(int error);

} // namespace platform
