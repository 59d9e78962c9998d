#pragma once
// Fields whose text goes into an 8-bit file refuse, as the user types or
// pastes it, a character that the file cannot hold, and say which one: taken
// in and written later, it would come back as "?". The settings records hold
// their texts in Windows-1252; a record of stored text of a database (the
// user's character table) holds what the database's character set has a byte
// for.
//
// The whole edit that brought such a character is taken back, the way a
// field's validator refuses an edit, so that nothing but the refused keys is
// lost. Text the program puts into a field is never refused: what it loads
// from those files holds nothing the files cannot hold.
#include "platform/settingscharacters.h"

#include <QString>
#include <QStyledItemDelegate>
#include <functional>

class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace platform {

struct CharacterLimit {
    // The characters of a text that the field refuses, each once; empty when
    // it takes the text.
    std::function<QString(const QString& text)> refused;
    // What the user is told about them.
    std::function<QString(const QString& refused)> message;
};

// The settings records (settingscharacters.h).
CharacterLimit settingsCharacters();

// The edits of a field keep to the limit; the note is a box "Hinweis". A line
// edit's note comes right after the key or paste it refused. An editable
// combo box also refuses an item of its list that the limit refuses, and
// shows again the text it had. A view refuses in the line edits its cells are
// typed in.
void keepToCharacters(QLineEdit* field, const CharacterLimit& limit = settingsCharacters());
void keepToCharacters(QPlainTextEdit* memo, const CharacterLimit& limit = settingsCharacters());
void keepToCharacters(QComboBox* box, const CharacterLimit& limit = settingsCharacters());
void keepToCharacters(QAbstractItemView* view, const CharacterLimit& limit = settingsCharacters());

// The delegate that keepToCharacters gives a view, for a view whose cells
// need more of their editor.
class LimitedCellDelegate : public QStyledItemDelegate {
  public:
    LimitedCellDelegate(CharacterLimit limit, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

  private:
    CharacterLimit limit_;
};

} // namespace platform
