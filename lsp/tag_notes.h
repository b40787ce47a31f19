// What an editor shows about DedeCMS's tags beyond the checker's table: what a
// tag prints, the [field:] names a block fills, and the names of
// {dede:field.NAME/} and {dede:global.NAME/}. Data for completion and hover.
#pragma once

#include <string_view>
#include <vector>

namespace tagwright::lsp {

struct Note {
  std::string_view name;
  std::string_view zh;  // UTF-8, one sentence
  std::string_view en;
};

// What the tag `name` prints (aliases of arclist share its note); nullptr when
// there is no note.
const Note* tagNote(std::string_view name);

// The [field:] names the block `tag` fills for each row; empty when unknown.
const std::vector<Note>& blockFields(std::string_view tag);

// {dede:field.NAME/} on document and list pages.
const std::vector<Note>& pageFields();

// {dede:global.NAME/}: the CMS's configuration variables a template uses.
const std::vector<Note>& globalNames();

// The note of `name` in `notes`, nullptr when absent.
const Note* findNote(const std::vector<Note>& notes, std::string_view name);

}  // namespace tagwright::lsp
