#pragma once
// Qt's file dialog looks at a name typed into its file-name field at once:
// its completer, its selection of the typed file and its check of the OK
// button each ask the file system on the GUI thread, where a stick or share
// that has stopped answering would hold the whole program for as long as it
// hangs. The guard takes the field over: Qt's own handling of the text runs
// only once every path the text names has been asked about on a thread of its
// own (FileSystemQuestion) and answered; until then the OK button waits, and a
// file system that does not answer in time is named under the field.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QCompleter;
class QFileDialog;
class QLabel;
class QLineEdit;
class QTimer;

namespace platform {

class FileSystemQuestion;

// The line under the fields of the dialog that names a drive that does not
// answer, hidden until then (made on first use); `noAnswerNote` is its text
// for a file or folder on that drive, which names the mount it lies on, or
// else the folder.
QLabel& noAnswerNoteOf(QFileDialog& dialog);
QString noAnswerNote(const QString& path, bool isFolder = false);

// The entries chosen in the dialog's list, which Qt's dialog looks at in
// place of the typed name.
QStringList chosenPaths(QFileDialog& dialog);

// The paths Qt's dialog looks at for `text` typed while it shows `folder`:
// each name (several stand in double quotes) below the folder and, when it is
// absolute or starts with "~", as it stands.
QStringList pathsOfTypedText(const QString& text, const QString& folder);

class TypedNameGuard : public QObject {
  public:
    // Takes over the file-name field of the dialog; null when Qt's dialog has
    // none by the name it gives it, and then Qt keeps its own handling.
    static TypedNameGuard* install(QFileDialog& dialog);

    // Whether the dialog may take the name typed now: its paths are asked
    // again and have answered. Otherwise the dialog is accepted as soon as
    // they do, unless the name changes first.
    bool mayAccept();

  private:
    TypedNameGuard(QFileDialog& dialog, QLineEdit& field);
    struct Asked {
        QString path;
        std::shared_ptr<FileSystemQuestion> question;
    };
    void typed(const QString& text);
    std::shared_ptr<FileSystemQuestion> ask(const QString& path, bool& fresh);
    void settle(bool late);
    bool answered() const;
    void letQtLook(bool late);
    void keepQtAway(const QString& silentPath);

    QFileDialog& dialog_;
    QLineEdit& field_;
    QPointer<QCompleter> completer_;
    QLabel* note_;
    QTimer* poll_;
    QList<Asked> asked_; // about the text in the field
    QList<Asked> open_;  // not answered yet: a path below one of them joins it
    bool acceptWanted_ = false;
};

} // namespace platform
