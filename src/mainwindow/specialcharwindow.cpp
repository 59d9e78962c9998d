/*
 * Builds and runs the non-modal, always-on-top special-character window Teinf. Its first page
 * holds the user grid SG; its second holds an editable copy sg2 beside the full table sgall of
 * codes 33 to 255. Each cell keeps the stored character under StoredRole and shows its display
 * form in the word font's character set. A click in SG, or in sgall while "in Vokabel" is chosen,
 * puts the character into CharToInsert and calls deliver, which lets the main window and the quiz
 * insert it. Otherwise a click in sgall fills the marked sg2 cell. Edits in sg2 are mirrored into
 * SG and written back to the table file on a non-spontaneous hide, or before FormCreate loads
 * another table.
 */
#include "specialcharwindow.h"

#include "database/charsets.h"
#include "database/databaseoptions.h"
#include "engine/query.h"
#include "mainwindow.h"
#include "platform/codec.h"
#include "platform/eightbitfields.h"
#include "platform/messagebox.h"
#include "specialchars.h"
#include "typingaids.h"

#include <QApplication>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

Teinf* einf = nullptr;

namespace {
// Cells keep the stored text under this role. The display role holds its form in the word font's
// character set.
constexpr int StoredRole = Qt::UserRole;

// The help buttons never take focus, and each one shows its text, captured by value, in an OK box.
QToolButton* helpButton(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setText(QStringLiteral("?"));
    b->setFixedSize(20, 20);
    QObject::connect(b, &QToolButton::clicked, b, [text] {
        platform::showMessage(text, QStringLiteral("Information"), platform::Icon::Information,
                              platform::Buttons::Ok);
    });
    return b;
}

// Example: g 5 and 5 rows give 5 × 1.205 × 5 × 5 = 150.625, rounded to 151. With 9 rows it is
// 271.125, rounded to 271.
int userGridHeight(int g, int rows) { return int(std::nearbyint(g * 1.205 * 5 * rows)); }

// A typed cell of the editable copy holds one character, stored as the byte
// the database's character set has for it; a character without one is refused.
class UserCellDelegate : public platform::LimitedCellDelegate {
  public:
    // The first function lists the typed characters that have no byte in the word font's character
    // set. The second builds the refusal note for them.
    explicit UserCellDelegate(QObject* parent)
        : LimitedCellDelegate({[](const QString& shown) {
                                   return platform::codec::charactersWithoutByte(shown,
                                                                                 WordFontCharset());
                               },
                               [](const QString& refused) {
                                   return UserCellRefusedMessage(refused, WordFontCharset());
                               }},
                              parent) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = LimitedCellDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(1);
        return editor;
    }

    // The stored value is set before the display text. The itemChanged handler mirrors StoredRole
    // into SG, so it already sees the new character on the first change.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        const auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) return;
        const QString stored = platform::codec::fromDisplay(line->text(), WordFontCharset());
        model->setData(index, stored, StoredRole);
        model->setData(index, platform::codec::toDisplay(stored, WordFontCharset()),
                       Qt::DisplayRole);
    }
};
} // namespace

Teinf::Teinf(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("einf"));
    setWindowTitle(QStringLiteral("Sonderzeichen"));
    setModal(false);

    PageControl1 = new QTabWidget(this);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("&Benutzertabelle"));
    PageControl1->addTab(TabSheet2, QStringLiteral("&Vollständige"));
    SpeedButton2 = helpButton(PageControl1, QStringLiteral("SpeedButton2"),
                              QStringLiteral("Tipp: Die ersten Zeichen der Benutzerzeichentabelle "
                                             "können Sie auch mit Strg+1, Strg+2, usw. einfügen"));
    PageControl1->setCornerWidget(SpeedButton2, Qt::TopRightCorner);

    SG = new QTableWidget(TabSheet1);
    sg2 = new QTableWidget(TabSheet2);
    sgall = new QTableWidget(TabSheet2);
    // SG and sg2 start with 5 rows. FormCreate sets the count from the options.
    styleGrid(SG, UserCharColumns, 5);
    styleGrid(sg2, UserCharColumns, 5);
    styleGrid(sgall, 19, 12);
    // Clicks in SG and sgall insert characters rather than editing cells.
    SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgall->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The copy is edited by a click in the complete table or typed in.
    sg2->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::DoubleClicked);
    sg2->setItemDelegate(new UserCellDelegate(sg2));

    Panel1 = new QWidget(TabSheet2);
    Label1 = new QLabel(QStringLiteral("Beim Anklicken von Tabelle rechts Zeichen einfügen:"), Panel1);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setWordWrap(true);
    ben = new QRadioButton(QStringLiteral("in Benutzertabelle (oben)"), Panel1);
    dat = new QRadioButton(QStringLiteral("in Vokabel"), Panel1);
    ben->setChecked(true);
    SpeedButton28 = helpButton(Panel1, QStringLiteral("SpeedButton28"),
                               QStringLiteral("Das angeklickte Zeichen wird in das (vorher) markierte "
                                              "Feld der Tabelle oben eingefügt."));
    SpeedButton1 = helpButton(Panel1, QStringLiteral("SpeedButton1"),
                              QStringLiteral("In das Feld der Vokabeldatenbank (z. B. Fremdwort), das "
                                             "gerade bearbeitet wird, wird das gewählte Zeichen eingefügt."));
    BitBtn1 = new QPushButton(QStringLiteral("&OK"), TabSheet2);
    BitBtn2 = new QPushButton(QStringLiteral("&Abbruch"), TabSheet2);

    connect(SG, &QTableWidget::cellClicked, this, [this] { SGMouseUp(); });
    connect(sgall, &QTableWidget::cellClicked, this, [this] { sgallMouseUp(); });
    // Every change of an sg2 item copies its stored value into the same cell of SG, including
    // changes made by setCell.
    connect(sg2, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        setCell(SG, item->column(), item->row(), item->data(StoredRole).toString());
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    // The hot-key hooks all point at this window.
    SpecialCharHandlers.windowShown = [this] { return isVisible(); };
    SpecialCharHandlers.userCell = [this](int c, int r) { return userCell(c, r); };
    SpecialCharHandlers.deliver = [this] { deliver(); };
    FormCreate();
}

void Teinf::styleGrid(QTableWidget* grid, int columns, int rows) {
    grid->setColumnCount(columns);
    grid->setRowCount(rows);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // The headers' default minimum would keep the small cells wide.
    grid->horizontalHeader()->setMinimumSectionSize(4);
    grid->verticalHeader()->setMinimumSectionSize(4);
    grid->setFrameShape(QFrame::Box);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
}

void Teinf::setCell(QTableWidget* grid, int column, int row, const QString& stored) {
    // Positions beyond the grid's counts are ignored. Items are created on first use and centred.
    if (column >= grid->columnCount() || row >= grid->rowCount()) return;
    auto* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        grid->setItem(row, column, item);
    }
    item->setData(StoredRole, stored);
    item->setText(platform::codec::toDisplay(stored, WordFontCharset()));
}

QString Teinf::cell(const QTableWidget* grid, int column, int row) const {
    const auto* item = grid->item(row, column);
    // A cell without an item reads as an empty string.
    return item ? item->data(StoredRole).toString() : QString();
}

QString Teinf::userCell(int column, int row) const { return cell(SG, column, row); }
QString Teinf::editCell(int column, int row) const { return cell(sg2, column, row); }

int Teinf::sizeFactor() const {
    const int g = GeneralOptions.charTableSize();
    // A size of 0 in the options means 5.
    return g == 0 ? 5 : g;
}

void Teinf::FormCreate() {
    // Edits still open in the window belong to the table they were made in,
    // which is about to be replaced by another language's.
    if (created_) writeUserTable(true);
    // The file is remembered, so writeUserTable later writes to the file this table came from.
    tableFile_ = CharTableFile();
    resize(190, 225);
    CharTableOptions.load(tableFile_);
    const int rows = UserCharRowCount();
    SG->setRowCount(rows);
    sg2->setRowCount(rows);
    for (int code = 33; code <= 255; ++code) {
        // Example: code 51 gives n 19, which is column 0 of row 1. Code 255 gives n 223, which is
        // column 14 of row 11. Column 0 of row 0 stays empty.
        const int n = code - 32; // code 33 stands in column 1 of row 0
        setCell(sgall, n % 19, n / 19, QString(platform::codec::storedChar(uchar(code))));
    }
    for (int c = 0; c < UserCharColumns; ++c)
        for (int r = 0; r < rows; ++r) {
            setCell(SG, c, r, CharTableOptions.UserCharTable[c][r]);
            setCell(sg2, c, r, CharTableOptions.UserCharTable[c][r]);
        }
    created_ = true;
    PageControl1Change();
}

void Teinf::PageControl1Change() {
    // Runs only after FormCreate has filled the grids.
    if (!created_) return;
    // Typed characters go into the editable copy of the complete page alone.
    setTakesFocus(PageControl1->currentIndex() == 1);
    const int rows = UserCharRowCount();
    SG->setRowCount(rows);
    sg2->setRowCount(rows);
    // The layout grows with g. With g 5, cells are 25 × 30 and SG is 156 wide.
    const int g = sizeFactor();
    const int gridH = userGridHeight(g, rows);
    const QFont font = WordFontFor(DatabaseOptions.TableWordFont, DatabaseOptions.TableWordFontSize,
                                   DatabaseOptions.TableWordFontBold, WordFontCharset())
                           .font;
    for (QTableWidget* grid : {SG, sg2, sgall}) {
        grid->setFont(font);
        for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnWidth(c, 5 * g);
        for (int r = 0; r < grid->rowCount(); ++r) grid->setRowHeight(r, 6 * g);
    }
    // Edits made on the second page appear on the first.
    for (int c = 0; c < UserCharColumns; ++c)
        for (int r = 0; r < rows; ++r) setCell(SG, c, r, editCell(c, r));

    SG->setGeometry(4, 4, 30 * g + 6, gridH + 5);
    sg2->setGeometry(4, 4, 30 * g + 10, gridH + 9);
    const int panelWidth = layoutChoicePanel(std::max(30 * g + 10, 170));
    // The complete table stands right of the panel, further right (and the
    // window wider) when the panel's texts need more room in this font.
    sgall->setGeometry(std::max({30 * g + 26, 186, 4 + panelWidth + 6}), 4, 95 * g + 19,
                       72 * g + 12);

    const int tabBar = PageControl1->tabBar()->sizeHint().height();
    int w, h;
    if (PageControl1->currentIndex() == 1) {
        // Example: g 5 gives 698. g 4 gives 573, which is below 698, so it becomes 95 × 4 + 223 =
        // 603. The width also reaches 19 past the full table's right edge.
        w = 125 * g + 73;
        if (w < 698) w = 95 * g + 223;
        w = std::max(w, sgall->geometry().right() + 19);
        h = std::max(72 * g + 78, 340);
        h = std::max(h, sg2->height() + 106 + Panel1->height());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QPoint at = pos();
        // The window's position is capped at 665 left of the screen's right edge and 376 above its
        // bottom, measured against the available area's size.
        if (at.x() > screen.width() - 665) at.setX(screen.width() - 665);
        if (at.y() > screen.height() - 376) at.setY(screen.height() - 376);
        if (at != pos()) move(at);
    } else {
        // Narrow, but never so narrow that the tab captions scroll out of sight.
        w = std::max(30 * g + 40, PageControl1->tabBar()->sizeHint().width() +
                                      SpeedButton2->width() + 12);
        h = gridH + 75;
    }
    // The size is fixed, so only this method changes it. A visible window is then pulled back onto
    // the screen.
    setFixedSize(w, h);
    if (isVisible()) keepOnScreen();
    PageControl1->setGeometry(0, 0, w, h);
    const int pageH = h - tabBar - 6;
    BitBtn1->setGeometry(w - 190, pageH - 36, 85, 28);
    BitBtn2->setGeometry(w - 100, pageH - 36, 85, 28);
}

int Teinf::layoutChoicePanel(int minimumWidth) {
    const int help = SpeedButton28->width();
    const int choice = std::max(ben->sizeHint().width(), dat->sizeHint().width());
    // The panel is at least minimumWidth wide, wider when a radio text plus its help button needs
    // more room.
    const int width = std::max(minimumWidth, choice + 4 + help);
    // The bold label wraps over as many lines as it needs.
    const int labelHeight = Label1->heightForWidth(width);
    Label1->setGeometry(0, 0, width, labelHeight);
    const int row = std::max(ben->sizeHint().height(), help);
    int y = labelHeight + 6;
    // Each radio button and its help button share a row. The help button is centred in height, and
    // the rows are spaced 4 apart.
    for (auto [radio, button] : {std::pair{ben, SpeedButton28}, std::pair{dat, SpeedButton1}}) {
        radio->setGeometry(0, y, width - help - 4, row);
        button->move(width - help, y + (row - help) / 2);
        y += row + 4;
    }
    // The panel stands 12 below sg2, and its height ends after the last row.
    Panel1->setGeometry(4, sg2->geometry().bottom() + 12, width, y);
    return width;
}

void Teinf::SetWordFontCharset() {
    // Only the shown texts are recomputed in the new character set; the stored values stay as they
    // are. The layout then follows the new font.
    for (QTableWidget* grid : {SG, sg2, sgall})
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (QTableWidgetItem* item = grid->item(r, c))
                    item->setText(platform::codec::toDisplay(item->data(StoredRole).toString(),
                                                             WordFontCharset()));
    PageControl1Change();
}

void Teinf::Sonderzeicheneinfgen1Click() {
    // Opens on the full page with "in Vokabel" chosen, so a click goes straight into the word.
    PageControl1->setCurrentIndex(1);
    dat->setChecked(true);
    PageControl1Change();
    showBesideOwner();
}

void Teinf::HufigeSonderzeichen1Click() {
    // Opens on the user table page, with clicks on the full page filling the copy.
    PageControl1->setCurrentIndex(0);
    ben->setChecked(true);
    PageControl1Change();
    showBesideOwner();
}

void Teinf::showBesideOwner() {
    // The window whose menu opened it, or the main window.
    QWidget* owner = QApplication::activeWindow();
    // The active window is used, or the parent when there is none or it is this window.
    if (!owner || owner == this) owner = parentWidget();
    if (!isVisible()) {
        // Left to itself, a dialog opens over the middle of its parent: over
        // the word fields.
        if (owner && owner->isVisible() && owner != placedFor_) {
            const QRect ownerFrame = owner->frameGeometry();
            move(CharWindowPlace(ownerFrame, size() + (ownerFrame.size() - owner->size()),
                                 owner->screen()->availableGeometry()));
            placedFor_ = owner;
        } else {
            keepOnScreen();
        }
    }
    show();
    raise();
}

void Teinf::keepOnScreen() {
    // Before its first showing the window has no frame of its own yet; it
    // gets one like its parent's.
    const QWidget* framed =
        frameGeometry() != geometry() || !parentWidget() ? this : parentWidget();
    const QSize frame = size() + (framed->frameGeometry().size() - framed->size());
    const QPoint at = OnScreen(QRect(pos(), frame), screen()->availableGeometry());
    if (at != pos()) move(at);
}

void Teinf::setTakesFocus(bool takes) {
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowDoesNotAcceptFocus, !takes);
    // Unchanged flags leave the window alone.
    if (flags == windowFlags()) return;
    if (QWindow* shown = windowHandle()) {
        // Changed in place: setWindowFlags would hide the window and make it anew.
        overrideWindowFlags(flags);
        shown->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void Teinf::deliver() {
    if (Form1 && Form1->isVisible()) {
        // The main window is activated first, so its focus widget is the field that receives the
        // character.
        if (!Form1->isActiveWindow()) Form1->activateWindow();
        InsertPendingCharInMainWindow();
    }
    if (hooks.quizVisible && hooks.quizVisible() && hooks.quizInsert) hooks.quizInsert();
    // The flag is cleared at the end even when no receiver inserted anything.
    CharInsertPending = false;
}

void Teinf::SGMouseUp() {
    const QString chosen = cell(SG, SG->currentColumn(), SG->currentRow());
    if (chosen.isEmpty()) return; // an empty cell would delete the field's selection
    CharToInsert = chosen;
    CharInsertPending = true;
    deliver();
}

void Teinf::sgallMouseUp() {
    const QString chosen = cell(sgall, sgall->currentColumn(), sgall->currentRow());
    if (chosen.isEmpty()) return;
    // With "in Vokabel" chosen, the window closes before delivery. The non-spontaneous hide that
    // follows writes the user table.
    if (dat->isChecked()) {
        CharToInsert = chosen;
        CharInsertPending = true;
        close();
        deliver();
    } else if (sg2->currentRow() >= 0 && sg2->currentColumn() >= 0) {
        setCell(sg2, sg2->currentColumn(), sg2->currentRow(), chosen);
        setCell(SG, sg2->currentColumn(), sg2->currentRow(), chosen);
    }
}

void Teinf::BitBtn1Click() {
    // On the user page OK inserts the marked SG cell and the window stays open. On the full page
    // it acts like a click in sgall and then closes.
    if (PageControl1->currentIndex() == 0) {
        SGMouseUp();
    } else {
        sgallMouseUp();
        close();
    }
}

void Teinf::BitBtn2Click() { close(); }

void Teinf::FormClose() {
    writeUserTable(false);
}

void Teinf::writeUserTable(bool onlyWhenEdited) {
    const int rows = UserCharRowCount();
    UserCharCells cells;
    bool edited = false;
    // The copy sg2 is compared cell by cell with the table as it was last read.
    for (int c = 0; c < UserCharColumns; ++c)
        for (int r = 0; r < rows; ++r) {
            cells[c][r] = editCell(c, r);
            edited = edited || cells[c][r] != CharTableOptions.UserCharTable[c][r];
        }
    // Before another table is loaded, an unedited table is not written.
    if (onlyWhenEdited && !edited) return;
    // Into the file the table was read from, whichever language's table
    // the settings name by now.
    if (WriteUserCharTable(tableFile_, cells, rows)) CharTableOptions.load(tableFile_);
}

void Teinf::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // When the hook reports true, the window closes itself through a queued call, after the
    // showing has finished.
    if (hooks.takeCharWindowWasOpen && hooks.takeCharWindowWasOpen()) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // The focus goes to the grid whose clicks insert on the current page.
    if (PageControl1->currentIndex() == 1) sgall->setFocus();
    else SG->setFocus();
}

void Teinf::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Only a hide made by the program writes the table. Hides from outside the application, such
    // as the system's, do not.
    if (!event->spontaneous()) FormClose();
}

void InsertPendingCharInMainWindow() {
    if (!CharInsertPending || !Form1) return;
    // The main window takes the character only on its input page, while SpeedDruck exists and is
    // enabled.
    const bool open = Form1->SpeedDruck && Form1->SpeedDruck->isEnabled();
    if (Form1->Tab1->currentIndex() == 0 && open) {
        QWidget* focused = Form1->focusWidget();
        const QList<QWidget*> fields = {Form1->DBFremdwort,     Form1->DBGenetiv,
                                        Form1->DBPraeFut,       Form1->DBPerAor,
                                        Form1->DBPerfekt,       Form1->DBPerfektPassiv,
                                        Form1->DBAoristPassiv,  Form1->DBFuturPassiv};
        // Only one of the eight word fields that has focus receives it. A browsing, modifiable
        // query is put into edit first, so the insertion changes the record.
        if (focused && fields.contains(focused)) {
            if (Form1->Query && Form1->Query->state() == engine::Query::State::Browse &&
                Form1->Query->canModify())
                Form1->Query->edit();
            InsertStoredText(focused, CharToInsert, WordFontCharset());
        }
    }
    // The flag is cleared in every case, so an unused character is not inserted later.
    CharInsertPending = false;
}
