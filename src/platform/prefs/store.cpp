#include "platform/prefs/store.h"

#include <SDL.h>
#include <sqlite3.h>

#include <filesystem>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace eng {
namespace {

// Stamped into the file header so we can tell our file from any other SQLite file.
constexpr int kApplicationId = 0x42534B42;  // "BSKB"
constexpr int kLayoutVersion = 1;
constexpr const char* kColumns[] = {"key", "is_int", "text", "number"};
// SQLite keeps these beside the main file; they travel with it when it is moved.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

std::string errorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Runs `sql` and collects the first column of every row as text.
int firstColumn(sqlite3* db, const char* sql, std::vector<std::string>& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Stmt stmt(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* t = sqlite3_column_text(raw, 0);
    out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string single(sqlite3* db, const char* sql) {
  std::vector<std::string> rows;
  return firstColumn(db, sql, rows) == SQLITE_OK && rows.size() == 1 ? rows[0] : "";
}

// Looks at an existing file without changing it. Returns what is wrong with it, or
// "" when it is ours or an empty database we may take over.
std::string examine(const std::string& path) {
  sqlite3* raw = nullptr;
  const int openRc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  Db db(raw);
  if (openRc != SQLITE_OK) return "cannot be opened (" + errorOf(raw) + ")";

  std::vector<std::string> check;
  const int rc = firstColumn(raw, "PRAGMA quick_check", check);
  if ((rc & 0xff) == SQLITE_NOTADB) return "is not a SQLite database";
  if ((rc & 0xff) == SQLITE_CORRUPT) return "is corrupt (" + errorOf(raw) + ")";
  if (rc != SQLITE_OK) return "cannot be read (" + errorOf(raw) + ")";
  if (check != std::vector<std::string>{"ok"})
    return "is corrupt (quick_check: " + (check.empty() ? std::string("no answer") : check[0]) + ")";

  const std::string appId = single(raw, "PRAGMA application_id");
  const std::string version = single(raw, "PRAGMA user_version");
  if (appId == "0" && version == "0" && single(raw, "SELECT count(*) FROM sqlite_schema") == "0")
    return "";
  if (appId != std::to_string(kApplicationId)) return "is a SQLite database of another program";
  std::vector<std::string> columns;
  firstColumn(raw, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", columns);
  if (version != std::to_string(kLayoutVersion) ||
      columns != std::vector<std::string>(std::begin(kColumns), std::end(kColumns)))
    return "has a table layout this game does not know";
  return "";
}

std::string inspect(const std::string& path) {
  // A read-only look at a WAL file leaves an empty -wal and an -shm behind; those are
  // ours and hold nothing, so they go again rather than travel with a bad file.
  bool had[std::size(kSidecars)];
  for (size_t i = 0; i < std::size(kSidecars); ++i) had[i] = present(path + kSidecars[i]);
  std::string problem = examine(path);
  std::error_code ec;
  for (size_t i = 0; i < std::size(kSidecars); ++i)
    if (!problem.empty() && !had[i]) fs::remove(path + kSidecars[i], ec);
  return problem;
}

// Moves the file and its sidecars to a fresh ".bad-" name; returns that name, or "" and
// the reason in `err`.
std::string moveAside(const std::string& path, std::string& err) {
  const std::string dest = PrefsStore::asidePath(path, std::time(nullptr));
  std::error_code ec;
  fs::rename(path, dest, ec);
  for (const char* suffix : kSidecars)
    if (!ec && present(path + suffix)) fs::rename(path + suffix, dest + suffix, ec);
  if (ec) {
    err = ec.message();
    return "";
  }
  return dest;
}

}  // namespace

struct PrefsStore::Handles {
  Db db;
  Stmt find, upsert, list;
};

// Opens `path` and makes it ready for use: WAL with full syncs, our table and marks.
std::unique_ptr<PrefsStore::Handles> PrefsStore::connect(const std::string& path, int flags,
                                                         bool memory, std::string& err) {
  auto h = std::make_unique<PrefsStore::Handles>();
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  h->db.reset(raw);
  auto fail = [&](const std::string& what) {
    err = what.empty() ? errorOf(raw) : what;
    return nullptr;
  };
  if (rc != SQLITE_OK) return fail("");
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, 2000);

  const std::string mode = single(raw, "PRAGMA journal_mode=WAL");
  if (mode != (memory ? "memory" : "wal"))
    return fail(mode.empty() ? errorOf(raw) : "journal mode stays " + mode);
  const std::string setup =
      "PRAGMA synchronous=FULL;"
      "BEGIN IMMEDIATE;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, is_int INTEGER NOT NULL,"
      " text TEXT NOT NULL, number INTEGER NOT NULL) WITHOUT ROWID;"
      "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
      "PRAGMA user_version=" + std::to_string(kLayoutVersion) + ";"
      "COMMIT;";
  if (sqlite3_exec(raw, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::string what = errorOf(raw);
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    return fail(what);
  }

  const std::pair<Stmt*, const char*> statements[] = {
      {&h->find, "SELECT is_int, text, number FROM prefs WHERE key = ?1"},
      {&h->upsert,
       "INSERT INTO prefs(key, is_int, text, number) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO "
       "UPDATE SET is_int = excluded.is_int, text = excluded.text, number = excluded.number"},
      {&h->list, "SELECT key, is_int, text, number FROM prefs ORDER BY key"},
  };
  for (const auto& [slot, sql] : statements) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
      return fail("");
    slot->reset(s);
  }
  return h;
}

namespace {

std::string columnText(sqlite3_stmt* s, int col) {
  const auto* t = static_cast<const char*>(sqlite3_column_blob(s, col));
  return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

PrefValue rowValue(sqlite3_stmt* s, int first) {
  return PrefValue{sqlite3_column_int(s, first) != 0, columnText(s, first + 1),
                   sqlite3_column_int(s, first + 2)};
}

void bindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Resets the statement however the scope is left, so the read lock never lingers.
struct ResetOnExit {
  sqlite3_stmt* s;
  ~ResetOnExit() { sqlite3_reset(s); }
};

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::open(const std::string& path, Log log) {
  const auto say = [&](const std::string& line) {
    if (log) log("prefs: " + line);
  };
  const char* memoryOnly = ", so settings last only for this run";
  std::string err;
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  std::string problem;
  if (present(path)) {
    problem = inspect(path);
    if (problem.empty()) {
      if (auto h = connect(path, SQLITE_OPEN_READWRITE, false, err))
        return std::unique_ptr<PrefsStore>(new PrefsStore(path, false, std::move(h), log));
      problem = "cannot be written (" + err + ")";
    }
  }

  const auto inMemory = [&] {
    auto h = connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, true, err);
    if (!h) throw std::runtime_error("prefs: no in-memory store either (" + err + ")");
    return std::unique_ptr<PrefsStore>(new PrefsStore(path, true, std::move(h), log));
  };
  std::string where;
  if (!problem.empty()) {
    where = moveAside(path, err);
    if (where.empty()) {
      say(path + " " + problem + " and cannot be moved aside (" + err + ")" + memoryOnly);
      return inMemory();
    }
  }
  if (auto h = connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false, err)) {
    if (!where.empty()) say(path + " " + problem + "; moved it to " + where + " and started empty");
    return std::unique_ptr<PrefsStore>(new PrefsStore(path, false, std::move(h), log));
  }
  if (where.empty())
    say("cannot create " + path + " (" + err + ")" + memoryOnly);
  else
    say(path + " " + problem + "; moved it to " + where + ", but a new store cannot be created (" +
        err + ")" + memoryOnly);
  return inMemory();
}

PrefsStore::PrefsStore(std::string path, bool inMemory, std::unique_ptr<Handles> h, Log log)
    : path_(std::move(path)), inMemory_(inMemory), h_(std::move(h)), log_(std::move(log)) {}

PrefsStore::~PrefsStore() = default;

std::optional<PrefValue> PrefsStore::find(std::string_view key) const {
  sqlite3_stmt* s = h_->find.get();
  ResetOnExit reset{s};
  bindText(s, 1, key);
  if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
  return rowValue(s, 0);
}

void PrefsStore::write(std::string_view key, const PrefValue& v) {
  sqlite3_stmt* s = h_->upsert.get();
  ResetOnExit reset{s};
  bindText(s, 1, key);
  sqlite3_bind_int(s, 2, v.isInt ? 1 : 0);
  bindText(s, 3, v.text);
  sqlite3_bind_int(s, 4, v.number);
  if (sqlite3_step(s) != SQLITE_DONE && log_)
    log_("prefs: cannot save \"" + std::string(key) + "\" in " + path_ + " (" +
         errorOf(h_->db.get()) + ")");
}

std::string PrefsStore::getString(std::string_view key) const {
  const auto v = find(key);
  return v && !v->isInt ? v->text : std::string();
}

int PrefsStore::getInt(std::string_view key) const {
  const auto v = find(key);
  return v && v->isInt ? v->number : 0;
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
  write(key, PrefValue{false, std::string(value), 0});
}

void PrefsStore::setInt(std::string_view key, int value) { write(key, PrefValue{true, "", value}); }

bool PrefsStore::hasKey(std::string_view key) const { return find(key).has_value(); }

std::vector<std::pair<std::string, PrefValue>> PrefsStore::all() const {
  sqlite3_stmt* s = h_->list.get();
  ResetOnExit reset{s};
  std::vector<std::pair<std::string, PrefValue>> out;
  while (sqlite3_step(s) == SQLITE_ROW) out.emplace_back(columnText(s, 0), rowValue(s, 1));
  return out;
}

std::string PrefsStore::defaultPath() {
  char* dir = SDL_GetPrefPath("corvalin", "basketball");
  if (!dir) return "prefs.sqlite";
  std::string p = std::string(dir) + "prefs.sqlite";
  SDL_free(dir);
  return p;
}

std::string PrefsStore::asidePath(const std::string& path, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".bad-" + stamp;
  const auto taken = [](const std::string& p) {
    if (present(p)) return true;
    for (const char* suffix : kSidecars)
      if (present(p + suffix)) return true;
    return false;
  };
  std::string candidate = base;
  for (int n = 1; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

}  // namespace eng
