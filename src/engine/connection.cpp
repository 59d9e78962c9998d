#include "engine/connection.h"

#include "engine/letterlike.h"
#include "engine/query.h"
#include "engine/resultset.h"
#include "engine/schemaguard.h"
#include "engine/statement.h"
#include "engine/translator.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <sys/stat.h>

namespace engine::detail {

namespace {

// Idle prepared statements kept per connection; beyond this they are finalised.
constexpr int maxIdleStatements = 64;

// One connection per table key, shared by every user of that table. An entry stays until release,
// or acquire, removes it.
QHash<QString, std::shared_ptr<Connection>>& registry() {
    static QHash<QString, std::shared_ptr<Connection>> connections;
    return connections;
}

// UPPER changes "a".."z" only, whatever the SQLite build links (ICU or not):
// the search masks umlauts itself and relies on them staying as they are.
void asciiUpper(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // Works on the UTF-8 bytes. The bytes of a multi-byte character are all 0x80 or above, so "äb"
    // becomes "äB" with the umlaut untouched. SQLITE_TRANSIENT makes SQLite copy the result before
    // `upper` is destroyed.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    QByteArray upper(text, size);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

bool isSqliteFile(const QString& path) {
    // A FIFO or a device holds no table (and reading a FIFO would block).
    if (!platform::notARegularFileText(path).isEmpty()) return false;
    QFile file;
    if (!platform::openRegularFile(file, path)) return true; // let SQLite report why
    const QByteArray head = file.read(16);
    // An empty file counts as SQLite, since SQLite opens it as an empty database. Any other file
    // must start with the 16-byte header.
    return head.isEmpty() || head == QByteArray("SQLite format 3\0", 16);
}

// Whether a table file holds anything the program does not create.
bool holdsForeignObjects(const QString& path) {
    // Opens read-only, so the inspection never changes the file, and the unique_ptr closes the
    // handle on every return. A file that cannot be opened counts as holding nothing foreign,
    // which leaves createTable to decide on isSqliteFile alone.
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (opened != SQLITE_OK) return false;
    guardConnection(raw);
    ForeignObject found = ForeignObject::None;
    return findForeignObject(raw, &found) == SQLITE_OK && found != ForeignObject::None;
}

// Device and inode identify the file itself rather than its name, so a file replaced under the
// same path gets a different pair. The outputs stay untouched when stat fails or the path is not a
// regular file.
bool identify(const QString& key, quint64* device, quint64* inode) {
    struct stat info {};
    if (::stat(QFile::encodeName(key).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    *device = info.st_dev;
    *inode = info.st_ino;
    return true;
}

} // namespace

Connection::Connection(const QString& path) : path_(path) {}

Connection::~Connection() {
    close();
}

std::shared_ptr<Connection> Connection::open(const QString& key, bool create) {
    // The handle belongs to the object from the start, so every later throw leaves through the
    // shared_ptr, whose destructor closes it. sqlite3_open_v2 can return a handle even when it
    // fails, hence the explicit close below.
    std::shared_ptr<Connection> connection(new Connection(key));
    // Every connection lives on the GUI thread: no locking on each call.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc =
        sqlite3_open_v2(QFile::encodeName(key).constData(), &connection->db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(connection->db_);
        connection->db_ = nullptr;
        throw EngineError(QStringLiteral("Die Tabelle kann nicht geöffnet werden: %1")
                              .arg(QDir::toNativeSeparators(key)));
    }
    // A file holding SQL of its own is refused before anything runs on it or
    // is written into it.
    guardConnection(connection->db_);
    ForeignObject foreign = ForeignObject::None;
    // fail always throws, so an error during the scan stops the open just as a foreign object
    // does.
    if (const int status = findForeignObject(connection->db_, &foreign); status != SQLITE_OK)
        connection->fail(status);
    if (foreign != ForeignObject::None)
        throw EngineError(QStringLiteral("Die Tabelle \"%1\" ist keine Vokabeltabelle dieses "
                                         "Programms (sie enthält %2) und wird nicht geöffnet.")
                              .arg(QDir::toNativeSeparators(key), foreignObjectText(foreign)));
    connection->configure();
    connection->loadSchema();
    // With `create`, an empty schema is expected, because replaceTable builds the table next.
    if (!create && connection->schema_.isEmpty())
        throw EngineError(QStringLiteral("Die Datei enthält keine Tabelle: %1")
                              .arg(QDir::toNativeSeparators(key)));
    // Lets acquire and fileState tell a replaced file from the same one later. A failed stat
    // leaves both fields unchanged.
    identify(key, &connection->device, &connection->inode);
    return connection;
}

void Connection::configure() {
    // Extended codes let fail tell SQLITE_READONLY_DBMOVED apart from plain read-only. The busy
    // timeout waits up to 3,000 ms for another program's lock before SQLITE_BUSY is returned.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 3000);
    execute(QStringLiteral("PRAGMA case_sensitive_like = ON"));
    // No side files beside the table: the rollback journal exists only while
    // a change is written.
    execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
    // Registering "upper" replaces the built-in function of that name on this connection.
    sqlite3_create_function_v2(db_, "upper", 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               asciiUpper, nullptr, nullptr, nullptr);
    installLetterLike(db_);
    // Never part of a schema: a file's own SQL cannot call it.
    sqlite3_create_function_v2(db_, "rewritten_value", 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, this,
                               &Connection::rewrittenValue, nullptr, nullptr, nullptr);
    // Every insert, update or delete on this connection reaches rowChanged, so result sets drop
    // their cached rows as the table changes.
    sqlite3_update_hook(db_, &Connection::rowChanged, this);
}

// Returns NULL, meaning no change, when no rewrite is set, when the rewrite returns a null string,
// or when a text value comes back unchanged. Exceptions become an SQL error because they must not
// pass through SQLite's C frames.
void Connection::rewrittenValue(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const auto* self = static_cast<Connection*>(sqlite3_user_data(context));
    if (argc != 1 || !self->valueRewrite_) {
        sqlite3_result_null(context);
        return;
    }
    try {
        bool asText = false;
        const QString text = wordText(argv[0], &asText);
        const QString target = (*self->valueRewrite_)(text);
        if (target.isNull() || (asText && target == text)) {
            sqlite3_result_null(context);
            return;
        }
        const QByteArray stored = target.toUtf8();
        sqlite3_result_text(context, stored.constData(), int(stored.size()), SQLITE_TRANSIENT);
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

// Reads table_info fields 1 (name), 2 (declared type) and 5 (primary-key position). Only a primary
// key declared INTEGER, in any case, becomes Id; "INT PRIMARY KEY" keeps the kind that kindOfType
// gives. schema_ is replaced only after every row is read, so an error keeps the old schema.
void Connection::loadSchema() {
    Schema schema;
    Statement info(*this, QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(tableName)));
    while (info.step()) {
        Column column;
        column.name = info.value(1, Column::Kind::Text).toString();
        const QString type = info.value(2, Column::Kind::Text).toString();
        column.kind = kindOfType(type, &column.width);
        if (info.int64(5) != 0 && type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            column.kind = Column::Kind::Id;
        schema.columns.append(column);
    }
    schema_ = schema;
}

// Gone when the path no longer names a regular file; Replaced when it names a different file from
// the one opened.
Connection::FileState Connection::fileState() const {
    quint64 nowDevice = 0;
    quint64 nowInode = 0;
    if (!identify(path_, &nowDevice, &nowInode)) return FileState::Gone;
    return nowDevice == device && nowInode == inode ? FileState::Same : FileState::Replaced;
}

QString replacedTableMessage(const QString& path) {
    return QStringLiteral("Die Tabelle \"%1\" wurde von einem anderen Programm geändert; bitte "
                          "die Datenbank neu öffnen.")
        .arg(QDir::toNativeSeparators(path));
}

QString goneTableMessage(const QString& path) {
    return QStringLiteral("Die Tabelle \"%1\" wurde von einem anderen Programm gelöscht oder "
                          "verschoben; die Eingabe ist noch nicht gespeichert.")
        .arg(QDir::toNativeSeparators(path));
}

// A closed connection counts as read-only.
bool Connection::isReadOnly() const {
    return !db_ || sqlite3_db_readonly(db_, "main") == 1;
}

qint64 Connection::lastInsertId() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

void Connection::execute(const QString& sql) {
    if (!db_)
        throw EngineError(QStringLiteral("Die Verbindung zur Tabelle ist geschlossen: %1")
                              .arg(QDir::toNativeSeparators(path_)));
    // sqlite3_exec runs every statement in `sql` in turn and stops at the first error.
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc);
}

void Connection::fail(int code) const {
    const QString where = QDir::toNativeSeparators(path_);
    const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
    // Writing into a file that was renamed or deleted meanwhile: it is not
    // write-protected, it is no longer the table.
    if (code == SQLITE_READONLY_DBMOVED)
        throw EngineError(fileState() == FileState::Gone ? goneTableMessage(path_)
                                                         : replacedTableMessage(path_));
    // SQLITE_READONLY_DBMOVED is checked before this mask because its low byte is SQLITE_READONLY,
    // which would otherwise read as write-protected. The mask reduces other extended codes to
    // their primary code, e.g. SQLITE_IOERR_WRITE to SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw EngineError(QStringLiteral("Die Tabelle wird gerade von einem anderen Programm "
                                         "benutzt: %1")
                              .arg(where));
    case SQLITE_READONLY:
        throw EngineError(QStringLiteral("Die Tabelle ist schreibgeschützt: %1").arg(where));
    case SQLITE_NOTADB:
        throw EngineError(QStringLiteral("Die Datei ist keine gültige Tabelle: %1").arg(where));
    case SQLITE_CORRUPT:
        throw EngineError(QStringLiteral("Die Tabelle ist beschädigt: %1").arg(where));
    case SQLITE_FULL:
        throw EngineError(QStringLiteral("Der Datenträger ist voll: %1").arg(where));
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        throw EngineError(QStringLiteral("Die Tabelle kann nicht gelesen oder geschrieben werden: "
                                         "%1")
                              .arg(where));
    default:
        break;
    }
    // For example, "no such column: Wort" becomes "Feld 'Wort' nicht gefunden.".
    if (message.startsWith(QLatin1String("no such column: ")))
        throw EngineError(QStringLiteral("Feld '%1' nicht gefunden.")
                              .arg(message.mid(int(qstrlen("no such column: ")))));
    throw EngineError(QStringLiteral("Fehler in der SQL-Anweisung: %1").arg(message));
}

// The outer level takes the write lock at once with BEGIN IMMEDIATE, so a busy table fails here
// rather than at the first write. Inner levels are savepoints named after the depth before the
// call: a second begin() issues "SAVEPOINT level1" and returns 2. depth_ changes only if the
// statement succeeded.
int Connection::begin() {
    execute(depth_ == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                        : QStringLiteral("SAVEPOINT level%1").arg(depth_));
    return ++depth_;
}

// Levels must close in reverse order. commit(2) releases "level1", and commit(1) commits the whole
// transaction.
void Connection::commit(int level) {
    if (level != depth_)
        throw EngineError(QStringLiteral("Transaktionen wurden nicht in umgekehrter Reihenfolge "
                                         "abgeschlossen."));
    execute(level == 1 ? QStringLiteral("COMMIT")
                       : QStringLiteral("RELEASE level%1").arg(level - 1));
    --depth_;
}

// Returns silently on a mismatched level or a closed connection. ROLLBACK TO leaves the savepoint
// open, hence the RELEASE after it. Every cached row may have been undone, so all result sets
// forget everything.
void Connection::rollback(int level) {
    if (level != depth_ || !db_) return;
    if (level == 1) {
        execute(QStringLiteral("ROLLBACK"));
    } else {
        execute(QStringLiteral("ROLLBACK TO level%1").arg(level - 1));
        execute(QStringLiteral("RELEASE level%1").arg(level - 1));
    }
    --depth_;
    forgetAllRows();
}

// A cached statement leaves idle_ while it is borrowed, so two users never share one until
// giveBack returns it.
sqlite3_stmt* Connection::borrow(const QString& sql) {
    if (!db_)
        throw EngineError(QStringLiteral("Die Verbindung zur Tabelle ist geschlossen: %1")
                              .arg(QDir::toNativeSeparators(path_)));
    if (const auto it = idle_.find(sql); it != idle_.end()) {
        sqlite3_stmt* statement = it.value();
        idle_.erase(it);
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db_, text.constData(), int(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(rc);
    }
    return statement;
}

// Reset and cleared bindings let the next borrower start fresh. After close, or when 64 statements
// are already idle, the statement is finalised instead.
void Connection::giveBack(const QString& sql, sqlite3_stmt* statement) {
    if (!statement) return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (db_ && idle_.size() < maxIdleStatements)
        idle_.insert(sql, statement);
    else
        sqlite3_finalize(statement);
}

// Result sets are held by raw pointer and not owned; rowChanged and forgetAllRows reach every one
// still attached.
void Connection::attach(ResultSet* result) {
    results_.append(result);
}
void Connection::detach(ResultSet* result) {
    results_.removeAll(result);
}

void Connection::forgetAllRows() {
    for (ResultSet* result : std::as_const(results_))
        result->forgetAll();
}

// Changes to any other table are ignored; each attached result forgets the changed rowid.
void Connection::rowChanged(void* self, int, const char*, const char* table, long long rowid) {
    if (qstricmp(table, tableName) != 0) return;
    for (ResultSet* result : std::as_const(static_cast<Connection*>(self)->results_))
        result->forget(rowid);
}

// Each query is listed once; release closes the listed queries when edits are to be stored.
void Connection::addQuery(Query* query) {
    if (!queries_.contains(query)) queries_.append(query);
}

void Connection::removeQuery(Query* query) {
    queries_.removeAll(query);
}

// Does nothing on a second call. closing is emitted while the handle still works, and the update
// hook is removed before the close, so no callback reaches this object during shutdown.
void Connection::close() {
    if (!db_) return;
    emit closing();
    forgetAllRows();
    for (sqlite3_stmt* statement : std::as_const(idle_))
        sqlite3_finalize(statement);
    idle_.clear();
    sqlite3_update_hook(db_, nullptr, nullptr);
    // close_v2 also rolls back an open transaction and waits for statements
    // still in use before it frees the handle.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    depth_ = 0;
}

// Drop and create run in one transaction, so a failure restores the old table. An error from the
// rollback itself is dropped so that the original exception is rethrown.
void Connection::replaceTable(const TableDefinition& table) {
    const int level = begin();
    try {
        execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(tableName)));
        for (const QString& statement : table.statements)
            execute(statement);
        commit(level);
    } catch (...) {
        try {
            rollback(level);
        } catch (const EngineError&) {
        }
        throw;
    }
    // A replaced table leaves its old pages free; give them back to the disk.
    Statement freePages(*this, QStringLiteral("PRAGMA freelist_count"));
    if (freePages.step() && freePages.int64(0) > 0) {
        freePages.finish();
        execute(QStringLiteral("VACUUM"));
    }
    loadSchema();
}

// Backslashes become slashes before the path is made absolute, so "a\b\..\c.db" in the folder /w
// gives "/w/a/c.db".
QString tableKey(const QString& path) {
    QString normalised = path.trimmed();
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QFileInfo(normalised).absoluteFilePath());
}

std::shared_ptr<Connection> acquire(const QString& path) {
    const QString key = tableKey(path);
    quint64 device = 0;
    quint64 inode = 0;
    // A missing file throws only after any stale registry entry for it has been dropped below.
    const bool exists = identify(key, &device, &inode);
    auto& connections = registry();
    if (const auto it = connections.find(key); it != connections.end()) {
        if (exists && it.value()->isOpen() && it.value()->device == device &&
            it.value()->inode == inode)
            return it.value();
        // The file was deleted or replaced without a release: the queries on
        // the old file cannot go on.
        release(key, false);
    }
    if (!exists)
        throw EngineError(
            QStringLiteral("Tabelle nicht gefunden: %1").arg(QDir::toNativeSeparators(key)));
    auto connection = Connection::open(key, false);
    connections.insert(key, connection);
    return connection;
}

std::shared_ptr<Connection> createTable(const QString& path, const TableDefinition& table) {
    const QString key = tableKey(path);
    // Releasing first stores the edits of open queries, so no connection holds the old file while
    // it is removed or rewritten.
    release(key, true);
    const QFileInfo info(key);
    if (!info.absoluteDir().exists())
        throw EngineError(QStringLiteral("Der Ordner für die Tabelle existiert nicht: %1")
                              .arg(QDir::toNativeSeparators(info.absolutePath())));
    // Whatever else lies at the path (an old table format, a broken file, a
    // file holding more than the program's table) is replaced, as the table
    // itself would be.
    if (info.exists() && (!isSqliteFile(key) || holdsForeignObjects(key)) && !QFile::remove(key))
        throw EngineError(QStringLiteral("Die Tabelle kann nicht ersetzt werden: %1")
                              .arg(QDir::toNativeSeparators(key)));
    // Checked after any removal above, so a removed foreign file counts as absent, and the failure
    // path below deletes what SQLite created in its place.
    const bool existed = QFileInfo::exists(key);
    std::shared_ptr<Connection> connection;
    try {
        connection = Connection::open(key, true);
        connection->replaceTable(table);
    } catch (...) {
        // SQLite makes the file at once; a table it could not write into it
        // (a full disk) must not be left as an empty file that looks like one.
        if (connection) connection->close();
        if (!existed) {
            QFile::remove(key);
            QFile::remove(key + QStringLiteral("-journal"));
        }
        throw;
    }
    // Identity is taken again from the file as it stands after replaceTable.
    identify(key, &connection->device, &connection->inode);
    registry().insert(key, connection);
    return connection;
}

// With storeEdits, each query is closed while the connection is still open. The entry leaves the
// registry before close, and the local shared_ptr keeps the connection alive until close has
// finished.
void release(const QString& path, bool storeEdits) {
    const QString key = tableKey(path);
    auto& connections = registry();
    const auto it = connections.find(key);
    if (it == connections.end()) return;
    const std::shared_ptr<Connection> connection = it.value();
    if (storeEdits)
        for (Query* query : connection->queries())
            query->close();
    connections.remove(key);
    connection->close();
}

} // namespace engine::detail
