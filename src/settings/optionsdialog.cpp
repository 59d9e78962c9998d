/*
 * Runs a modal dialog that edits the global GeneralOptions record directly. Each control writes
 * the whole record back as soon as it changes (storeControls), and showRecord copies the record
 * into the controls while showing_ holds those writes off. The constructor loads the settings file
 * once through FormCreate. execute reloads the file, takes a snapshot, runs the modal loop, and on
 * any result other than Accepted puts the snapshot back before FormClose. The optional callbacks
 * in FoptHooks let other code react to applied settings, character table layout changes, fonts and
 * per-database settings.
 */
#include "settings/optionsdialog.h"

#include "database/currentdatabase.h"
#include "platform/filedialog.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "settings/generalsettings.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

// Callbacks that other code sets; any of them may stay empty, and call() skips an empty one.
TfoptHooks FoptHooks;
Tfopt* fopt = nullptr;

namespace {

// Checking the std::function first means an unset hook does nothing instead of throwing
// std::bad_function_call.
void call(const std::function<void()>& hook) {
    if (hook) hook();
}

// An empty table path counts as no database being open; the font and per-database hooks depend on
// this.
bool databaseOpen() {
    return !CurrentTablePath.isEmpty();
}

// Two records give the same character table when the multi-character flag and the table size both
// match; execute uses this to decide whether a cancel must announce a layout change.
bool sameCharTableLayout(const TGeneralOptionsRec& a, const TGeneralOptionsRec& b) {
    return a.cbMehrZeichen == b.cbMehrZeichen && a.charTableSize() == b.charTableSize();
}

} // namespace

Tfopt::Tfopt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fopt"));
    buildLayout();
    connectControls();
    FormCreate();
}

void Tfopt::connectControls() {
    // Any toggle stores every control, not only the box that changed, so the record always mirrors
    // the whole dialog.
    for (QCheckBox* box :
         {AkzAkt, AusJedAn, AbfJedAn, sza, szs, wbla, sca, sbanz, cbdopp, cbeinf, cbShortcutz})
        connect(box, &QCheckBox::toggled, this, [this] { storeControls(); });
    connect(cbMehrZeichen, &QCheckBox::toggled, this, [this] { cbMehrZeichenClick(); });
    connect(rbVVStandard, &QRadioButton::toggled, this, [this] { rbVVStandardClick(); });
    connect(rbVVCustom, &QRadioButton::toggled, this, [this] { rbVVCustomClick(); });
    connect(tabg, &QSlider::valueChanged, this, [this] { tabgChange(); });
    connect(bVV, &QPushButton::clicked, this, [this] { bVVClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// --- record and controls ----------------------------------------------------

void Tfopt::showRecord() {
    // Each setChecked below fires a toggled handler; without showing_, the first one would store
    // the controls not yet filled and overwrite the record's later fields with stale values.
    showing_ = true;
    const TGeneralOptionsRec& r = GeneralOptions;
    AkzAkt->setChecked(r.AkzAkt);
    AusJedAn->setChecked(r.AusJedAn);
    AbfJedAn->setChecked(r.AbfJedAn);
    sza->setChecked(r.sza);
    szs->setChecked(r.szs);
    wbla->setChecked(r.wbla);
    sca->setChecked(r.sca);
    sbanz->setChecked(r.sbanz);
    cbdopp->setChecked(r.cbdopp);
    cbeinf->setChecked(r.cbeinf);
    cbShortcutz->setChecked(r.cbShortcutz);
    cbMehrZeichen->setChecked(r.cbMehrZeichen);
    {
        // A stored size outside the track bar's range leaves it where it is.
        const QSignalBlocker quiet(tabg);
        if (const int size = r.charTableSize()) tabg->setValue(size);
    }
    showFolderChoice();
    showing_ = false;
    // Stores once after filling, so the record takes what the controls really show; a custom
    // folder that cannot be used, for example, leaves rbVVCustom false in the record.
    storeControls();
}

void Tfopt::showFolderChoice() {
    const TGeneralOptionsRec& r = GeneralOptions;
    const bool usable = isUsableCustomFolder(r.CustomFolder);
    // A custom folder that cannot be used counts as the standard folder, so
    // nothing creates databases below an unusable path.
    const bool custom = r.rbVVCustom && usable;
    rbVVCustom->setChecked(custom);
    rbVVStandard->setChecked(!custom);
    // The displayed directory is worked out again from the record and WorkDir on each showing; the
    // label gets the shortened path and the tooltip the full one.
    CustomVocabularyDir = vocabularyDirFor(r, WorkDir);
    LabelVV->setText(ShortenPathForDisplay(QDir::toNativeSeparators(CustomVocabularyDir)));
    LabelVV->setToolTip(QDir::toNativeSeparators(CustomVocabularyDir));
    updateFolderControls();
}

void Tfopt::updateFolderControls() {
    // Browsing and the folder label only apply while the custom folder is chosen.
    bVV->setEnabled(rbVVCustom->isChecked());
    LabelVV->setEnabled(rbVVCustom->isChecked());
}

void Tfopt::storeControls() {
    if (showing_) return;
    TGeneralOptionsRec& r = GeneralOptions;
    r.AkzAkt = AkzAkt->isChecked();
    r.AusJedAn = AusJedAn->isChecked();
    r.AbfJedAn = AbfJedAn->isChecked();
    r.sza = sza->isChecked();
    r.szs = szs->isChecked();
    r.wbla = wbla->isChecked();
    r.sca = sca->isChecked();
    r.sbanz = sbanz->isChecked();
    r.cbdopp = cbdopp->isChecked();
    r.cbeinf = cbeinf->isChecked();
    r.cbShortcutz = cbShortcutz->isChecked();
    r.cbMehrZeichen = cbMehrZeichen->isChecked();
    r.rbVVStandard = rbVVStandard->isChecked();
    r.rbVVCustom = rbVVCustom->isChecked();
    r.setCharTableSize(tabg->value());
}

// --- handlers ---------------------------------------------------------------

void Tfopt::FormCreate() {
    loadGeneralOptions(); // a missing file leaves the settings at their defaults
    showRecord();
    setSharedSettingsPaths();
    call(FoptHooks.rebuildRecentFilesMenu);
}

void Tfopt::FormShow() {
    rbVVStandard->setText(QStringLiteral("Standardverzeichnis (") +
                          ShortenPathForDisplay(QDir::toNativeSeparators(WorkDir)) +
                          QStringLiteral(")"));
    // The file may have been written since (recent databases, character
    // table); these three options are not taken back from it.
    const TGeneralOptionsRec held = GeneralOptions;
    // Reloading picks up what other code has written to the file since, but the three fields
    // restored next keep their in-memory values.
    loadGeneralOptions();
    GeneralOptions.cbeinf = held.cbeinf;
    GeneralOptions.cbShortcutz = held.cbShortcutz;
    GeneralOptions.cbMehrZeichen = held.cbMehrZeichen;
    showRecord();
}

int Tfopt::execute() {
    FormShow();
    // The snapshot is taken after FormShow has reloaded, so a cancel returns to the file's state
    // as shown, not to the state at construction.
    before_ = GeneralOptions;
    dirBefore_ = CustomVocabularyDir;
    const int result = platform::execModal(*this);
    if (result != QDialog::Accepted) {
        // This is compared before restoring, because the slider or multi-character box may already
        // have fired the layout hook; consumers need a second notice to go back.
        const bool layoutChanged = !sameCharTableLayout(before_, GeneralOptions);
        GeneralOptions = before_;
        CustomVocabularyDir = dirBefore_;
        // Refills the controls so the next showing starts from the restored record.
        showRecord();
        if (layoutChanged) call(FoptHooks.charTableLayoutChanged);
    }
    // Runs for both OK and cancel.
    FormClose();
    return result;
}

void Tfopt::BitBtn1Click() {
    storeControls();
    // A custom choice without a usable folder keeps the dialog open and nothing is applied or
    // written.
    if (rbVVCustom->isChecked() && !isUsableCustomFolder(GeneralOptions.CustomFolder)) {
        platform::showMessage(QStringLiteral("Bitte wählen Sie mit „Ändern“ den Ordner für die "
                                             "Vokabeldatenbanken aus."),
                              QStringLiteral("Allgemeine Einstellungen"), platform::Icon::Warning);
        return;
    }
    // Hooks see the new settings before they are written to the file.
    call(FoptHooks.applySettings);
    // A failed write has been reported; the settings stay in force for this
    // session all the same.
    writeGeneralSettings(GeneralOptions);
    if (databaseOpen()) call(FoptHooks.saveDatabaseFonts);
    accept();
}

void Tfopt::BitBtn2Click() {
    reject();
}

void Tfopt::FormClose() {
    // The per-language files and the recent entry belong to an open database.
    if (databaseOpen()) call(FoptHooks.databaseSettingsChanged);
}

void Tfopt::rbVVStandardClick() {
    storeControls();
    updateFolderControls();
}

void Tfopt::rbVVCustomClick() {
    storeControls();
    updateFolderControls();
}

void Tfopt::bVVClick() {
    // Browsing starts at the stored custom folder, or at WorkDir when none is set.
    QString path = GeneralOptions.CustomFolder.isEmpty() ? WorkDir : GeneralOptions.CustomFolder;
    if (!BrowseForFolder(this, QStringLiteral("Ordner suchen"), path)) return;
    path = QDir::cleanPath(path);
    // On either failed check the dialog returns before storing anything, so the previous folder
    // stays in the record.
    if (!TGeneralOptionsRec::fitsPathField(path)) {
        platform::showMessage(QStringLiteral("Der Pfad des gewählten Ordners ist zu lang, um "
                                             "gespeichert zu werden (höchstens 255 Zeichen).\n\n%1")
                                  .arg(QDir::toNativeSeparators(path)),
                              QStringLiteral("Fehler"), platform::Icon::Error);
        return;
    }
    if (!isUsableCustomFolder(path)) {
        platform::showMessage(QStringLiteral("Der Ordner „%1“ kann nicht als Vokabelverzeichnis "
                                             "verwendet werden.")
                                  .arg(QDir::toNativeSeparators(path)),
                              QStringLiteral("Fehler"), platform::Icon::Error);
        return;
    }
    // Only the folder changes here; the radio buttons are left as they are, so the new folder
    // takes effect once Custom is selected.
    GeneralOptions.CustomFolder = path;
    CustomVocabularyDir = path;
    LabelVV->setText(ShortenPathForDisplay(QDir::toNativeSeparators(path)));
    LabelVV->setToolTip(QDir::toNativeSeparators(path));
}

void Tfopt::tabgChange() {
    // Changes made while showRecord fills the controls neither store nor notify; a real slider
    // move does both.
    if (showing_) return;
    storeControls();
    call(FoptHooks.charTableLayoutChanged);
}

void Tfopt::cbMehrZeichenClick() {
    if (showing_) return;
    storeControls();
    call(FoptHooks.charTableLayoutChanged);
}

// path is both the starting folder and the result; it is replaced only when the dialog is accepted
// with a non-empty selection, and otherwise the function returns false with path untouched.
bool BrowseForFolder(QWidget* owner, const QString& title, QString& path) {
    platform::FileDialog dialog(owner, title, path);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (platform::execModal(dialog) != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return false;
    path = chosen.first();
    return true;
}
