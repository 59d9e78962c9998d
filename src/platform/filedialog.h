#pragma once
// The program's file dialogs are Qt's own, so that they speak German with
// Qt's catalogue whatever the desktop, shown large enough that the side bar
// and the columns of the file list show their texts whole.
#include <QFileDialog>
#include <QString>

class QDialog;

namespace platform {

class FolderChangeGuard;
class TypedNameGuard;

void prepareFileDialog(QFileDialog& dialog);

// The folder a file dialog opens in: `wanted` (the documents folder when
// empty) when it is a folder whose file system answers in time, else the
// documents folder or the home folder. A wanted folder that does not answer
// (a stick or share remembered from before) is named in a note to the user.
QString fileDialogFolder(const QString& wanted);

// Qt's dialog reads the places of its side bar and the recent folders of its
// look-in box from its settings while it is being made, and looks at each
// there. Those whose file system does not answer in time are left out of the
// settings until the dialog has gone, and then put back where they were.
class SilentPlacesWithheld {
  protected:
    SilentPlacesWithheld();
    ~SilentPlacesWithheld();
    // The folders of the side bar left out.
    QStringList silentPlaces() const;

  private:
    struct Place {
        QString key;
        int row;
        QString url;
    };
    QList<Place> withheld_;
};

// Every file dialog of the program: prepared as above and opened in
// fileDialogFolder(folder). Qt's dialog looks first at the folder it
// remembers from its last use, in this run of the program or from its
// settings, before the one it is told, and would wait there for a file system
// that has stopped answering since: what it remembers is always a folder that
// answered. A name typed into it, and a folder it is told to go to, are
// looked at by Qt only where their file system answers (see TypedNameGuard
// and FolderChangeGuard).
class FileDialog : private SilentPlacesWithheld, public QFileDialog {
  public:
    FileDialog(QWidget* parent, const QString& caption, const QString& folder);
    ~FileDialog() override;
    void accept() override;

  private:
    QString start_;
    TypedNameGuard* typedNames_;
    FolderChangeGuard* folderChanges_;
};

// The file chosen in a dialog that was accepted, when its folder's file system
// answers in time; otherwise a "Fehler" box says that it does not answer, and
// the result is empty. Empty as well when nothing was chosen.
QString chosenFile(QFileDialog& dialog, int result);

// A folder model (of a file dialog, or of the completer of a print dialog's
// output file) looks at every entry of each folder shown, on a thread that
// the model's end waits for: a mount point there that does not answer would
// hold up the end of the dialog for good. Called when the dialog has closed:
// while any mount does not answer, the models are taken from the dialog and
// left alive.
void releaseSilentFileModels(QDialog& dialog);

} // namespace platform
