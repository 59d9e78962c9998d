#pragma once
// Qt's file dialog changes its folder on the GUI thread, and looks at the new
// folder there at once: a double click or Enter on a folder of the list, a
// place of the side bar, the look-in box, the back, forward and parent buttons
// with their keys, the home key and the OK button with a folder chosen each
// would hold the whole program for as long as a stick or share there has
// stopped answering; so would a save dialog's look at an entry chosen in the
// list, and a new folder, a renamed or a deleted entry. The guard takes these over: the new folder
// or the chosen entry is asked about on a thread of its own (FileSystemQuestion) first, and Qt's
// own handler runs only when its file system answered; otherwise the dialog stays where it is, the
// entry is not chosen, and the note under the fields names the drive. The back and forward buttons
// go through a list of the guard's own, since Qt's cannot be read.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <utility>

class QAbstractButton;
class QComboBox;
class QFileDialog;
class QFileSystemModel;
class QModelIndex;
class QTimer;

namespace platform {

class FileSystemQuestion;

class FolderChangeGuard : public QObject {
    Q_OBJECT

  public:
    // Null when Qt's dialog has no folder model by the name it gives it; each
    // way of changing the folder that Qt's dialog lacks keeps its own handling.
    static FolderChangeGuard* install(QFileDialog& dialog);

    // Whether the dialog may take the entries chosen in its list now: they
    // have answered again. Otherwise the dialog is accepted once they do.
    bool mayAccept();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    void goToPlace(const QUrl& place);

  private:
    struct Change {
        QStringList targets; // none for the list of drives
        std::function<void()> go;
        std::function<void()> refused{}; // puts back what the user's choice changed
    };
    struct Asked {
        Change change;
        QString from; // the folder shown when it was asked
        QList<std::pair<QString, std::shared_ptr<FileSystemQuestion>>> questions{};
    };
    FolderChangeGuard(QFileDialog& dialog, QFileSystemModel& model);
    bool takeOver(QObject* sender, const char* signal, const char* slot);
    QAbstractButton* takeOverButton(const char* name, const char* slot,
                                    void (FolderChangeGuard::*way)());
    void takeOverChoice();
    void enter(const QModelIndex& index);
    void lookIn(QComboBox& box, int row);
    void back();
    void forward();
    void goThroughHistory(int to);
    void showHistoryButtons();
    void up();
    void home();
    void makeFolder();
    void changeEntry(const char* slot);
    void entered(const QString& folder);
    void request(Asked& asked, Change change);
    void settle(Asked& asked);
    void showCurrentPlace();
    std::function<void()> qtSlot(const char* slot);

    QFileDialog& dialog_;
    QFileSystemModel& model_;
    QTimer* poll_;
    QStringList history_; // the folders the back and forward buttons go through
    int at_ = 0;
    QAbstractButton* back_ = nullptr;
    QAbstractButton* forward_ = nullptr;
    Asked change_{};
    Asked choice_{}; // the entries chosen in the list
    bool accepting_ = false;
    QString note_; // the note's text when the guard put it there
};

} // namespace platform
