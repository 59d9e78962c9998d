// The print window's showing and closing; its other concerns are in the
// printwindow_*.cpp files beside this one.
#include "printing/printwindow.h"

#include "database/currentdatabase.h"
#include "database/lessons.h"
#include "engine/query.h"
#include "platform/eightbitfields.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "printing/reportpreview.h"
#include "quiz/selectionoptions.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

Tdruck* druck = nullptr;

namespace {

constexpr int DefaultZoomItem = 3; // "35%"

} // namespace

Tdruck::Tdruck(QWidget* parent) : QDialog(parent), selection_(std::make_unique<engine::Query>()) {
    selection_->setRequestLive(false);
    buildLayout();
    connectHandlers();
    // The progress panel stays hidden until prepareShow shows it.
    Panel2->hide();
}

Tdruck::~Tdruck() = default;

void Tdruck::connectHandlers() {
    // While building_ is set, preview changes do not reach sakt; it runs only for changes made
    // outside a build.
    connect(prev, &report::ReportPreview::previewChanged, this, [this] {
        if (!building_) sakt();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &Tdruck::Button2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tdruck::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Tdruck::BitBtn1Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tdruck::BitBtn4Click);
    connect(Button1, &QPushButton::clicked, this, &Tdruck::Button1Click);
    connect(sbzi, &QToolButton::clicked, this, &Tdruck::sbziClick);
    connect(sbzo, &QToolButton::clicked, this, &Tdruck::sbzoClick);
    connect(sbzz, &QToolButton::clicked, this, &Tdruck::sbzzClick);
    connect(sbz, &QToolButton::clicked, this, &Tdruck::sbzClick);
    connect(sbv, &QToolButton::clicked, this, &Tdruck::sbvClick);
    connect(sbvv, &QToolButton::clicked, this, &Tdruck::sbvvClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tdruck::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tdruck::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tdruck::SpeedButton3Click);
    // Both picking a list item and finishing a typed zoom text run zo.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { zo(); });
    connect(ComboBox1->lineEdit(), &QLineEdit::editingFinished, this, [this] { zo(); });
    // The buttons are listed in digit order, so i equals the format value that FormatButtons
    // stores for each one, with rb0 giving 0.
    const QList<QRadioButton*> formats{rb0, rb1, rb2, rb3, rb4, rb5};
    for (int i = 0; i < formats.size(); ++i)
        connect(formats[i], &QRadioButton::clicked, this, [this, i] { formatClicked(i); });
    // The settings records hold these texts in Windows-1252.
    for (QLineEdit* text :
         {ekz, efz, sro, sru, srl, srr, kkBreite, kkHoehe, kkAbstandh, kkAbstandv})
        platform::keepToCharacters(text);
    platform::keepToCharacters(ComboBox1);
}

// --- Showing and closing ---------------------------------------------------------

int Tdruck::showForPrint() {
    // The settings and controls are loaded before the modal loop starts.
    prepareShow();
    // The template is built once the window is on the screen, so that the
    // user sees its progress and can stop it.
    QTimer::singleShot(0, this, [this] {
        // The timer fires only once execModal has entered its loop; if the window was closed by
        // then, ud is not called.
        if (isVisible()) ud();
    });
    return platform::execModal(*this);
}

void Tdruck::FormShow() {
    prepareShow();
    ud();
}

void Tdruck::prepareShow() {
    cardMode_ = false;
    // A value of -1 means no close is pending; done stores a result here only while a build runs.
    closePending_ = -1;
    PrintTextOptions.load(PrintTextOptionsFile());
    // Card measures that are missing or no numbers start from the defaults.
    double ignored = 0;
    const QString measures[] = {PrintTextOptions.kkBreite, PrintTextOptions.kkHoehe,
                                PrintTextOptions.kkAbstandh, PrintTextOptions.kkAbstandv};
    for (const QString& measure : measures) {
        if (!ParseCardMeasure(measure, &ignored)) {
            PrintTextOptions.kkBreite = QString::fromUtf8(CardWidthRange.defaultText);
            PrintTextOptions.kkHoehe = QString::fromUtf8(CardHeightRange.defaultText);
            PrintTextOptions.kkAbstandh = QString::fromUtf8(CardGapHRange.defaultText);
            PrintTextOptions.kkAbstandv = QString::fromUtf8(CardGapVRange.defaultText);
            break;
        }
    }
    // All three records are loaded before loadControls runs.
    PrintCardOptions.load(PrintCardOptionsFile());
    PrintSelectionOptions.load(PrintSelectionOptionsFile());

    // The word class list is refilled on every show, before loadControls runs.
    comw->clear();
    comw->addItems(TSelectionOptionsRec::WordClassItems());
    loadControls();
    fillLessonList();

    // Signals are blocked so that setting the default zoom does not run zo through
    // currentIndexChanged.
    ComboBox1->blockSignals(true);
    ComboBox1->setCurrentIndex(DefaultZoomItem);
    ComboBox1->blockSignals(false);
    sbzi->setEnabled(true);
    sbzo->setEnabled(true);
    pb->setValue(0);
    Panel2->show();
}

void Tdruck::fillLessonList() {
    llek->clear();
    llek->addItems(PrintLessonEntries(baumlist));
    const int current = baumlist.indexOfCode(CurrentLessonCode);
    // If the current lesson is not in baumlist, no row is selected.
    if (current >= 0) {
        llek->setCurrentRow(current, QItemSelectionModel::ClearAndSelect);
        llek->scrollToItem(llek->item(current));
    }
}

void Tdruck::done(int result) {
    // During a build, neither FormClose nor QDialog::done runs now.
    if (building_) {
        // The build stops at its next step and the window closes after it.
        closePending_ = result;
        cancelBuild_ = true;
        return;
    }
    // The settings are written before QDialog::done finishes the dialog.
    FormClose();
    QDialog::done(result);
}

void Tdruck::FormClose() {
    Panel2->hide();
    storeControls();
    PrintCardOptions.save(PrintCardOptionsFile());
    PrintTextOptions.save(PrintTextOptionsFile());
    PrintSelectionOptions.save(PrintSelectionOptionsFile());
}

void Tdruck::BitBtn1Click() {
    reject();
}

void Tdruck::keyPressEvent(QKeyEvent* event) {
    // Unmodified PageDown and PageUp go to sbvClick and sbzClick; every other key, including those
    // with modifiers, reaches QDialog, so Escape still rejects.
    if (event->key() == Qt::Key_PageDown && event->modifiers() == Qt::NoModifier) {
        sbvClick();
        return;
    }
    if (event->key() == Qt::Key_PageUp && event->modifiers() == Qt::NoModifier) {
        sbzClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
