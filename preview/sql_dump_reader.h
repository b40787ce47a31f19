// A site's content from a dump, over the content already held (the sample):
//   - an SQL file: mysqldump's output (CREATE TABLE names the columns of an
//     INSERT without a column list; extended inserts; comments, SET, LOCK),
//     INSERT ... (columns) VALUES, `#@__` or any table prefix (what precedes
//     a table name of the CMS, such as arctype or archives);
//   - a folder of the CMS's own backup (数据备份, dede/sys_data_done.php):
//     its tables_struct file and one or more files of INSERT lines a table.
// As loading the dump into the CMS's database after a fresh install would
// leave it: a table the dump fills or creates replaces the one held, a table
// it lacks stays; sysconfig rows are merged by varname and the settings
// recomputed. A column an INSERT leaves out takes its default; integer
// columns and the flag SET are stored as MySQL stores them. A GBK dump
// (SET NAMES gbk, a gbk table charset, or text that is no UTF-8) is read into
// UTF-8.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "preview/site_data.h"

namespace tagwright::preview {

class DumpError : public std::runtime_error {
 public:
  // `line` 0: the whole file.
  DumpError(std::string path, std::size_t line, std::string text);
  const std::string& path() const { return path_; }
  std::size_t line() const { return line_; }
  const std::string& text() const { return text_; }
  // "path:line: text" ("path: text" for line 0).
  std::string message() const { return what(); }

 private:
  std::string path_;
  std::size_t line_;
  std::string text_;
};

// Reads the dump or backup folder at `path` into `site`. Throws DumpError on
// a file that cannot be read, a statement that cannot be read (naming its
// file and line) or a dump with no table of the CMS; `site` is then as it
// was.
void readSiteDump(const std::string& path, SiteData& site);

// The same for a dump held in memory; `name` is the file errors name.
void readSiteDumpText(std::string_view sql, const std::string& name, SiteData& site);

}  // namespace tagwright::preview
