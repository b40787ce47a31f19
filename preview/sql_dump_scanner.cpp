#include "preview/sql_dump_scanner.h"

#include <utility>

namespace tagwright::preview {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isHex(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// A byte of an unquoted name: MySQL allows letters, digits, _ and $ and any
// byte of a multi-byte character; # and @ appear in the CMS's own names
// (#@__archives).
bool isNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_' || c == '$' ||
         c == '#' || c == '@' || static_cast<unsigned char>(c) >= 0x80;
}
// Only ASCII letters are folded. Bytes of multi-byte characters pass through unchanged, so keyword
// matching never depends on the locale.
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

// Callers pass only bytes that isHex accepted, so a letter here is a to f in either case.
int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  return lower(c) - 'a' + 10;
}

class Scanner {
 public:
  Scanner(std::string_view sql, SqlStatementHandler& handler) : s_(sql), handler_(handler) {}

  // Each pass starts at a statement's first token. start is the offset given to the handler, so
  // errors can point at the statement. A keyword that matches consumes its word, so the method it
  // leads to reads from just after it.
  void run() {
    while (true) {
      skipSpace();
      if (i_ >= s_.size()) return;
      const std::size_t start = i_;
      if (keyword("INSERT") || keyword("REPLACE")) {
        insert(start);
      } else if (keyword("CREATE")) {
        createTable(start);
      } else if (keyword("SET")) {
        set(start);
      } else {
        // Any other statement, including an unknown word, is skipped to its ';', so DROP, LOCK or
        // ALTER never stop the scan.
        skipStatement();
      }
    }
  }

 private:
  // This overload blames the current position. The next one blames an earlier position, such as
  // where an unclosed string or name began.
  [[noreturn]] void fail(std::string message) const {
    throw SqlSyntaxError{i_, std::move(message)};
  }
  [[noreturn]] void fail(std::size_t at, std::string message) const {
    throw SqlSyntaxError{at, std::move(message)};
  }

  bool at(char c) const { return i_ < s_.size() && s_[i_] == c; }
  // i_ never passes the end, so substr shortens to what remains and this is simply false near the
  // end.
  bool startsWith(std::string_view text) const { return s_.substr(i_, text.size()) == text; }

  // Blanks and comments; the opener and closer of a /*!NNNNN ... */ comment,
  // whose inside is read as SQL. A # starts a comment unless it starts the
  // CMS's own table prefix #@__ (its SQL files write `INSERT INTO #@__x`).
  void skipSpace() {
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (isSpace(c)) {
        ++i_;
      } else if ((c == '#' && !startsWith("#@__")) ||
                 (startsWith("--") && (i_ + 2 >= s_.size() || isSpace(s_[i_ + 2]) ||
                                       static_cast<unsigned char>(s_[i_ + 2]) < 0x20))) {
        // A line comment runs to and past the next newline, or to the end when there is none. A --
        // counts only when a blank, a control byte or the end follows it, so in 5--3 the -- is not
        // a comment.
        const std::size_t end = s_.find('\n', i_);
        i_ = end == std::string_view::npos ? s_.size() : end + 1;
      } else if (startsWith("/*!")) {
        i_ += 3;
        while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
        ++versionedOpen_;
      } else if (startsWith("/*")) {
        const std::size_t end = s_.find("*/", i_ + 2);
        i_ = end == std::string_view::npos ? s_.size() : end + 2;
      } else if (versionedOpen_ > 0 && startsWith("*/")) {
        i_ += 2;
        --versionedOpen_;
      } else {
        return;
      }
    }
  }

  // The word `word` (any case) as a whole token: consumed and true.
  bool keyword(std::string_view word) {
    skipSpace();
    // i_ never passes the end, so this subtraction cannot underflow.
    if (s_.size() - i_ < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
      if (lower(s_[i_ + k]) != lower(word[k])) return false;
    }
    const std::size_t end = i_ + word.size();
    // A following name byte means a longer word, so SETTINGS is not SET and INSERTS is not INSERT.
    if (end < s_.size() && isNameByte(s_[end])) return false;
    i_ = end;
    return true;
  }

  bool punct(char c) {
    skipSpace();
    if (!at(c)) return false;
    ++i_;
    return true;
  }
  void expect(char c, const char* what) {
    if (!punct(c)) fail(std::string("'") + c + "' expected " + what);
  }

  // A name: `quoted` (`` is a backquote in it) or bare; empty when none.
  std::string name() {
    skipSpace();
    if (at('`')) {
      const std::size_t start = i_;
      std::string out;
      ++i_;
      while (true) {
        const std::size_t end = s_.find('`', i_);
        if (end == std::string_view::npos) fail(start, "a `name` is not closed");
        out.append(s_.substr(i_, end - i_));
        i_ = end + 1;
        // A backquote right after the closing one is a doubled backquote. It adds one backquote
        // and reading goes on, so `a``b` gives a`b.
        if (!at('`')) return out;
        out += '`';
        ++i_;
      }
    }
    // A bare name is empty when the next byte is not a name byte; callers check for that.
    const std::size_t start = i_;
    while (i_ < s_.size() && isNameByte(s_[i_])) ++i_;
    return std::string(s_.substr(start, i_ - start));
  }

  // A table's name; of db.table, the table.
  std::string tableName() {
    std::string table = name();
    if (table.empty()) fail("a table name expected");
    // Each dot replaces what came before, so db.t gives t and a.b.c gives c.
    while (true) {
      if (!at('.')) return table;
      ++i_;
      table = name();
      if (table.empty()) fail("a table name expected after '.'");
    }
  }

  // A quoted string at the opening quote, MySQL's escapes decoded.
  std::string quoted() {
    // The cursor must be on ' or ", and that byte is the only quote that closes the string.
    const char quote = s_[i_];
    const std::size_t start = i_;
    std::string out;
    ++i_;
    while (true) {
      std::size_t j = i_;
      // In GBK mode a lead byte of 0x81 or above takes its trail byte with it. A trail byte equal
      // to a backslash or a quote therefore neither escapes nor closes anything. The two-byte step
      // is taken only when a next byte exists, so j stops at the end at most.
      if (gbkStrings_) {
        while (j < s_.size() && s_[j] != quote && s_[j] != '\\') {
          j += static_cast<unsigned char>(s_[j]) >= 0x81 && j + 1 < s_.size() ? 2 : 1;
        }
        j = std::min(j, s_.size());
      } else {
        // The trailing NUL ends the C string for find_first_of, so only the quote and the
        // backslash are searched for.
        const char stops[] = {quote, '\\', '\0'};
        j = s_.find_first_of(stops, i_);
        if (j == std::string_view::npos) j = s_.size();
      }
      out.append(s_.substr(i_, j - i_));
      // A backslash as the last byte also counts as unclosed, because the byte it escapes is
      // missing.
      if (j >= s_.size() || (s_[j] == '\\' && j + 1 >= s_.size())) {
        fail(start, "a string is not closed");
      }
      if (s_[j] == '\\') {
        const char d = s_[j + 1];
        switch (d) {
          case '0':
            out += '\0';
            break;
          case 'b':
            out += '\b';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          case 'Z':
            out += '\x1a';
            break;
          // \% and \_ keep their backslash, because they are LIKE escapes.
          case '%':
          case '_':
            out += '\\';
            out += d;
            break;
          // Any other escaped byte stands for itself: \' gives ' and \q gives q.
          default:
            out += d;
        }
        i_ = j + 2;
      } else if (j + 1 < s_.size() && s_[j + 1] == quote) {
        out += quote;
        i_ = j + 2;
      } else {
        i_ = j + 1;
        return out;
      }
    }
  }

  std::string hexBytes(std::size_t from, std::size_t to) const {
    std::string out;
    std::size_t k = from;
    // An odd digit count gives the lone first digit a byte of its own: the digits ABC give bytes
    // 0x0A and 0xBC. An empty range gives an empty string.
    if ((to - from) % 2) out += static_cast<char>(hexValue(s_[k++]));
    for (; k + 2 <= to; k += 2) {
      out += static_cast<char>(hexValue(s_[k]) * 16 + hexValue(s_[k + 1]));
    }
    return out;
  }

  // One literal: a string, number, NULL, TRUE/FALSE or hexadecimal.
  SqlValue value() {
    skipSpace();
    if (i_ >= s_.size()) fail("a value expected");
    const char c = s_[i_];
    if (c == '\'' || c == '"') return {quoted(), false};
    // _utf8'..' and N'..': a charset given to the string.
    if (c == '_' || c == 'N' || c == 'n') {
      std::size_t k = i_ + 1;
      while (c == '_' && k < s_.size() && isNameByte(s_[k])) ++k;
      std::size_t q = k;
      while (q < s_.size() && isSpace(s_[q])) ++q;
      if (q < s_.size() && (s_[q] == '\'' || s_[q] == '"' || (c == '_' && startsWithAt(q, "0x")))) {
        i_ = q;
        return value();
      }
    }
    if ((c == 'x' || c == 'X') && i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
      const std::size_t start = i_ + 2;
      std::size_t k = start;
      while (k < s_.size() && isHex(s_[k])) ++k;
      if (k >= s_.size() || s_[k] != '\'') fail("a hexadecimal string is not closed");
      i_ = k + 1;
      return {hexBytes(start, k), false};
    }
    // A 0x literal ends at the first byte that is not a hex digit, so 0x with no digits gives an
    // empty string.
    if (c == '0' && i_ + 1 < s_.size() && (s_[i_ + 1] == 'x' || s_[i_ + 1] == 'X')) {
      const std::size_t start = i_ + 2;
      std::size_t k = start;
      while (k < s_.size() && isHex(s_[k])) ++k;
      i_ = k;
      return {hexBytes(start, k), false};
    }
    // A sign or a dot opens a number, and number() rejects one that has no digits.
    if (isDigit(c) || c == '.' || c == '-' || c == '+') return {number(), false};
    if (keyword("NULL")) return {std::string(), true};
    if (keyword("TRUE")) return {"1", false};
    if (keyword("FALSE")) return {"0", false};
    fail("a value expected");
  }

  bool startsWithAt(std::size_t at, std::string_view text) const {
    return s_.substr(at, text.size()) == text;
  }

  // The text is kept as written, not converted, so 007 and 1.50 reach the handler unchanged; only
  // a leading + is dropped.
  std::string number() {
    const std::size_t start = i_;
    if (at('+') || at('-')) ++i_;
    const std::size_t digits = i_;
    while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
    if (at('.')) {
      ++i_;
      while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
    }
    // At least one digit must stand before or after the dot. 5, .5 and 5. pass; a lone -, + or .
    // fails.
    if (i_ == digits || (i_ == digits + 1 && s_[digits] == '.')) fail(start, "a value expected");
    // An exponent is taken only when digits follow it. In 1e the e is left for the next token.
    if (at('e') || at('E')) {
      std::size_t k = i_ + 1;
      if (k < s_.size() && (s_[k] == '+' || s_[k] == '-')) ++k;
      if (k < s_.size() && isDigit(s_[k])) {
        while (k < s_.size() && isDigit(s_[k])) ++k;
        i_ = k;
      }
    }
    std::string_view text = s_.substr(start, i_ - start);
    if (text.front() == '+') text.remove_prefix(1);
    return std::string(text);
  }

  // To the end of the statement: past its ';' (outside strings, names and
  // comments) or to the end of the text.
  void skipStatement() {
    while (i_ < s_.size()) {
      skipSpace();
      if (i_ >= s_.size()) return;
      const char c = s_[i_];
      if (c == ';') {
        ++i_;
        return;
      }
      skipToken();
    }
  }

  // One token: a string, a `name`, a word or one other byte.
  void skipToken() {
    const char c = s_[i_];
    if (c == '\'' || c == '"') {
      try {
        quoted();
      } catch (const SqlSyntaxError&) {
        i_ = s_.size();  // an open string in a statement passed over runs to the end
      }
    } else if (c == '`') {
      const std::size_t end = s_.find('`', i_ + 1);
      i_ = end == std::string_view::npos ? s_.size() : end + 1;
    } else if (isNameByte(c)) {
      while (i_ < s_.size() && isNameByte(s_[i_])) ++i_;
    } else {
      // Otherwise one byte is taken, so every call moves forward and the loops that use it always
      // end.
      ++i_;
    }
  }

  // Past a parenthesised group at its '('.
  void skipGroup() {
    // Parentheses are counted by depth. Strings and names go through skipToken, so a ')' inside
    // them closes nothing.
    int depth = 0;
    while (i_ < s_.size()) {
      skipSpace();
      if (i_ >= s_.size()) break;
      const char c = s_[i_];
      if (c == '(') {
        ++depth;
        ++i_;
      } else if (c == ')') {
        ++i_;
        if (--depth == 0) return;
      } else if (c == ';' && depth == 0) {
        return;
      } else {
        skipToken();
      }
    }
  }

  // ---- INSERT / REPLACE ---------------------------------------------------

  void insert(std::size_t start) {
    // At most one priority word is accepted; IGNORE and INTO are each optional.
    if (!keyword("LOW_PRIORITY") && !keyword("DELAYED")) keyword("HIGH_PRIORITY");
    keyword("IGNORE");
    keyword("INTO");
    SqlInsert statement;
    statement.table = tableName();
    if (keyword("PARTITION")) {
      skipSpace();
      if (at('(')) skipGroup();
    }
    if (punct('(')) {
      statement.hasColumnList = true;
      skipSpace();
      // INSERT INTO t (SELECT ...) would read like a column list, so it is caught here.
      if (keyword("SELECT")) fail("INSERT ... SELECT cannot be read: only rows of VALUES");
      // An empty list () gives hasColumnList with no columns.
      if (!at(')')) {
        do {
          std::string column = name();
          if (column.empty()) fail("a column name expected");
          statement.columns.push_back(std::move(column));
        } while (punct(','));
      }
      expect(')', "after the column names");
    }
    // Rows are passed on as read: the scanner does not check their length against the column list.
    // An empty () gives an empty row.
    if (keyword("VALUES") || keyword("VALUE")) {
      do {
        expect('(', "before a row's values");
        std::vector<SqlValue> row;
        skipSpace();
        if (!at(')')) {
          do {
            row.push_back(value());
          } while (punct(','));
        }
        expect(')', "after a row's values");
        statement.rows.push_back(std::move(row));
      } while (punct(','));
    } else if (keyword("SET")) {
      if (statement.hasColumnList) fail("VALUES expected");
      statement.hasColumnList = true;
      std::vector<SqlValue> row;
      do {
        std::string column = name();
        if (column.empty()) fail("a column name expected");
        expect('=', "after a column name");
        statement.columns.push_back(std::move(column));
        row.push_back(value());
      } while (punct(','));
      statement.rows.push_back(std::move(row));
    } else if (keyword("SELECT") || keyword("TABLE") || punct('(')) {
      fail("INSERT ... SELECT cannot be read: only rows of VALUES");
    } else {
      fail("VALUES expected");
    }
    // An ON DUPLICATE KEY UPDATE tail is skipped and its assignments are not applied.
    if (keyword("ON")) {
      skipStatement();
    } else {
      skipSpace();
      // Text that ends right after the rows is accepted without a ';'.
      if (i_ < s_.size() && !punct(';')) fail("';' expected after the rows");
    }
    handler_.insert(std::move(statement), start);
  }

  // ---- CREATE TABLE -------------------------------------------------------

  static bool isIndexWord(std::string_view word) {
    static constexpr std::string_view kWords[] = {"primary",    "key",      "index",
                                                  "unique",     "fulltext", "spatial",
                                                  "constraint", "foreign",  "check"};
    // Both sides are compared in lowercase, so KEY and key both match.
    const std::string low = lowered(word);
    for (std::string_view w : kWords) {
      if (low == w) return true;
    }
    return false;
  }

  // Only integer widths and SET are recorded; every other type leaves ColumnType as it is built.
  // bool and boolean take one byte, like tinyint.
  static ColumnType typeOf(std::string_view typeName) {
    const std::string t = lowered(typeName);
    ColumnType type;
    if (t == "tinyint" || t == "bool" || t == "boolean") type.intBytes = 1;
    if (t == "smallint") type.intBytes = 2;
    if (t == "mediumint") type.intBytes = 3;
    if (t == "int" || t == "integer") type.intBytes = 4;
    if (t == "bigint") type.intBytes = 8;
    type.isSet = t == "set";
    return type;
  }

  // Past the rest of a column or index definition: to its ',' or the ')'
  // that closes the list (not consumed).
  void skipToItemEnd() {
    while (true) {
      skipSpace();
      if (i_ >= s_.size() || at(',') || at(')') || at(';')) return;
      // A parenthesised group is skipped whole, so the commas in KEY (a,b) do not end the item.
      if (at('(')) {
        skipGroup();
      } else {
        skipToken();
      }
    }
  }

  SqlColumnDef column(std::string columnName) {
    SqlColumnDef def;
    def.name = std::move(columnName);
    skipSpace();
    // The type is the run of name bytes right after the column name. int(11) gives int, and the
    // width is read and dropped below.
    const std::size_t typeStart = i_;
    while (i_ < s_.size() && isNameByte(s_[i_])) ++i_;
    const std::string typeName(s_.substr(typeStart, i_ - typeStart));
    if (typeName.empty()) fail("a column type expected");
    def.type = typeOf(typeName);
    // Only SET and ENUM keep their quoted members; for other types, quoted text inside the
    // parentheses is read and dropped.
    const bool listsMembers = def.type.isSet || lowered(typeName) == "enum";
    if (punct('(')) {
      // Width, or the members of a SET / ENUM.
      while (true) {
        skipSpace();
        if (i_ >= s_.size()) fail("')' expected after the column's type");
        if (punct(')')) break;
        if (at('\'') || at('"')) {
          std::string member = quoted();
          // Members are joined with commas in the order read, so SET('a','b') gives a,b.
          if (listsMembers) def.members += (def.members.empty() ? "" : ",") + member;
        } else {
          skipToken();
        }
      }
    }
    bool notNull = false;
    bool hasDefault = false;
    while (true) {
      skipSpace();
      if (i_ >= s_.size() || at(',') || at(')') || at(';')) break;
      // ZEROFILL also marks the column unsigned, because MySQL makes every ZEROFILL column
      // unsigned.
      if (keyword("UNSIGNED") || keyword("ZEROFILL")) {
        def.type.isUnsigned = true;
      } else if (keyword("NOT")) {
        notNull = notNull || keyword("NULL");
      } else if (keyword("DEFAULT")) {
        hasDefault = true;
        skipSpace();
        const char c = i_ < s_.size() ? s_[i_] : '\0';
        // Only a default that starts like a string or a number is kept as text. A default of NULL,
        // an expression or a function leaves defaultValue empty, but it still counts as given.
        if (c == '\'' || c == '"' || isDigit(c) || c == '-' || c == '+' || c == '.') {
          def.defaultValue = value().text;
        } else if (c == '(') {
          skipGroup();  // an expression: nothing MySQL stores as text here
        } else {
          skipToken();  // NULL, CURRENT_TIMESTAMP
        }
      } else if (at('(')) {
        skipGroup();
      } else {
        skipToken();
      }
    }
    // A NOT NULL column without DEFAULT gets the value MySQL fills in when an insert leaves it
    // out. That is 0 for an integer and the first member for an ENUM, so ENUM('a','b') gives a. A
    // SET keeps the empty string.
    if (!hasDefault && notNull) {
      if (def.type.isInteger()) def.defaultValue = "0";
      if (!def.type.isSet && !def.members.empty()) {
        def.defaultValue = def.members.substr(0, def.members.find(','));
      }
    }
    return def;
  }

  void createTable(std::size_t start) {
    keyword("TEMPORARY");
    // CREATE VIEW, CREATE INDEX, CREATE DATABASE and the like are skipped whole.
    if (!keyword("TABLE")) {
      skipStatement();
      return;
    }
    if (keyword("IF")) {
      keyword("NOT");
      keyword("EXISTS");
    }
    SqlCreateTable statement;
    statement.table = tableName();
    if (!punct('(')) {  // CREATE TABLE ... LIKE / AS SELECT: no columns of its own
      skipStatement();
      return;
    }
    while (true) {
      skipSpace();
      if (i_ >= s_.size()) fail(start, "CREATE TABLE is not closed");
      if (punct(')')) break;
      // The test must come before name(), which consumes the backquotes. A backquoted `key` is
      // therefore a column, and only a bare index word starts an index definition.
      const bool quotedName = at('`');
      std::string first = name();
      if (first.empty()) fail("a column definition expected");
      if (!quotedName && isIndexWord(first)) {
        skipToItemEnd();
      } else {
        statement.columns.push_back(column(std::move(first)));
      }
      // After each item a ',' or a ')' must follow. The ')' is left for the top of the loop, which
      // closes the list.
      if (!punct(',')) {
        skipSpace();
        if (i_ >= s_.size()) fail(start, "CREATE TABLE is not closed");
        if (!at(')')) fail("',' or ')' expected in CREATE TABLE");
      }
    }
    // Table options: the charset is all that matters.
    while (true) {
      skipSpace();
      if (i_ >= s_.size()) break;
      if (punct(';')) break;
      // DEFAULT CHARSET=gbk and CHARACTER SET 'gbk' both give gbk. If several are named, the last
      // one wins. DEFAULT, ENGINE and other options fall to skipToken.
      if (keyword("CHARSET") || (keyword("CHARACTER") && keyword("SET"))) {
        punct('=');
        skipSpace();
        statement.charset = lowered(at('\'') || at('"') ? quoted() : name());
      } else if (at('(')) {
        skipGroup();
      } else {
        skipToken();
      }
    }
    handler_.createTable(std::move(statement), start);
  }

  // ---- SET NAMES ----------------------------------------------------------

  void set(std::size_t start) {
    if (keyword("NAMES") || (keyword("CHARACTER") && keyword("SET"))) {
      skipSpace();
      const std::string charset = lowered(at('\'') || at('"') ? quoted() : name());
      // Any other charset, utf8 included, turns GBK reading back off, so the mode follows the
      // latest SET NAMES. The handler is told every charset.
      gbkStrings_ = charset == "gbk" || charset == "gb2312" || charset == "gb18030";
      handler_.setNames(charset, start);
    }
    // COLLATE and anything else after the charset are skipped.
    skipStatement();
  }

  // A view, not a copy: the text must outlive the scan.
  std::string_view s_;
  SqlStatementHandler& handler_;
  std::size_t i_ = 0;
  int versionedOpen_ = 0;
  bool gbkStrings_ = false;
};

}  // namespace

// A new Scanner for each call, so the GBK mode and the count of open versioned comments never
// carry over from one text to the next.
void scanSqlStatements(std::string_view sql, SqlStatementHandler& handler) {
  Scanner(sql, handler).run();
}

}  // namespace tagwright::preview
