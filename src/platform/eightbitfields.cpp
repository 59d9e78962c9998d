#include "platform/eightbitfields.h"

#include "platform/messagebox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>
#include <QValidator>
#include <memory>
#include <utility>

namespace platform {

namespace {

void showRefusal(const CharacterLimit& limit, const QString& refused) {
    showMessage(limit.message(refused), QStringLiteral("Hinweis"), Icon::Information);
}

// Accents pasted apart from their letters ("e" and U+0301) make a letter
// that the file may well hold: such text is taken composed.
QString composed(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

// Refuses an edit the way any validator does: the line edit takes it back
// whole, with its undo history and without a signal, so that nothing that
// watches the field ever sees the refused text. Text the program sets is
// kept by the line edit whatever a validator says; it comes without undo
// history, while an edit of the user's is on the undo stack as it is
// validated. Only the user's edit gets the note, which is shown after the
// line edit has taken it back.
class RefusingValidator : public QValidator {
  public:
    RefusingValidator(QLineEdit* field, CharacterLimit limit)
        : QValidator(field), field_(field), limit_(std::move(limit)), inner_(field->validator()) {}

    State validate(QString& input, int& pos) const override {
        const State state = inner_ ? inner_->validate(input, pos) : Acceptable;
        if (state == Invalid) return state;
        const QString refused = limit_.refused(input);
        if (refused.isEmpty()) return state;
        const QString whole = composed(input);
        if (limit_.refused(whole).isEmpty()) {
            pos = int(composed(input.left(pos)).size());
            input = whole;
            return state;
        }
        if (field_ && field_->isUndoAvailable()) {
            const CharacterLimit limit = limit_;
            QTimer::singleShot(0, this, [limit, refused] { showRefusal(limit, refused); });
        }
        return Invalid;
    }

    void fixup(QString& input) const override {
        if (inner_) inner_->fixup(input);
    }

  private:
    QPointer<QLineEdit> field_;
    CharacterLimit limit_;
    QPointer<const QValidator> inner_;
};

// A memo has no validator: an edit that brought a refused character is
// replaced by the text before it, in the same undo step, so that undo does
// not bring the character back.
class MemoGuard : public QObject {
  public:
    MemoGuard(QPlainTextEdit* memo, CharacterLimit limit)
        : QObject(memo), memo_(memo), limit_(std::move(limit)), before_(memo->toPlainText()) {
        connect(memo, &QPlainTextEdit::textChanged, this, &MemoGuard::check);
    }

  private:
    void check() {
        if (busy_) return;
        const QString text = memo_->toPlainText();
        QString refused = limit_.refused(text);
        QString kept = text;
        if (!refused.isEmpty()) {
            kept = composed(text);
            if (limit_.refused(kept).isEmpty())
                refused.clear();
            else
                kept = before_;
        }
        if (kept != text) replaceChange(text, kept);
        before_ = kept;
        if (!refused.isEmpty()) showRefusal(limit_, refused);
    }

    // Only the part that differs is replaced, so the caret ends where the
    // edit began and the rest of the memo is not touched.
    void replaceChange(const QString& text, const QString& kept) {
        qsizetype head = 0;
        while (head < text.size() && head < kept.size() && text[head] == kept[head])
            ++head;
        qsizetype tail = 0;
        while (tail < text.size() - head && tail < kept.size() - head &&
               text[text.size() - 1 - tail] == kept[kept.size() - 1 - tail])
            ++tail;
        busy_ = true;
        QTextCursor cursor(memo_->document());
        cursor.joinPreviousEditBlock();
        cursor.setPosition(int(head));
        cursor.setPosition(int(text.size() - tail), QTextCursor::KeepAnchor);
        cursor.insertText(kept.mid(head, kept.size() - tail - head));
        cursor.endEditBlock();
        memo_->setTextCursor(cursor);
        busy_ = false;
    }

    QPlainTextEdit* memo_;
    CharacterLimit limit_;
    QString before_;
    bool busy_ = false;
};

} // namespace

CharacterLimit settingsCharacters() {
    return {charactersNotInSettings, settingsCharactersMessage};
}

void keepToCharacters(QLineEdit* field, const CharacterLimit& limit) {
    field->setValidator(new RefusingValidator(field, limit));
}

void keepToCharacters(QPlainTextEdit* memo, const CharacterLimit& limit) {
    new MemoGuard(memo, limit);
}

void keepToCharacters(QComboBox* box, const CharacterLimit& limit) {
    if (!box->lineEdit()) return;
    keepToCharacters(box->lineEdit(), limit);
    // An item of the list comes in through setText, which no validator stops.
    auto taken = std::make_shared<QString>(box->currentText());
    QObject::connect(box, &QComboBox::currentTextChanged, box, [limit, taken](const QString& text) {
        if (limit.refused(text).isEmpty()) *taken = text;
    });
    QObject::connect(box, &QComboBox::activated, box, [box, limit, taken](int index) {
        const QString refused = limit.refused(box->itemText(index));
        if (refused.isEmpty()) return;
        box->setEditText(*taken);
        showRefusal(limit, refused);
    });
}

void keepToCharacters(QAbstractItemView* view, const CharacterLimit& limit) {
    view->setItemDelegate(new LimitedCellDelegate(limit, view));
}

LimitedCellDelegate::LimitedCellDelegate(CharacterLimit limit, QObject* parent)
    : QStyledItemDelegate(parent), limit_(std::move(limit)) {}

QWidget* LimitedCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) keepToCharacters(line, limit_);
    return editor;
}

} // namespace platform
