/*
 * Holds the bilingual notes an editor shows for DedeCMS tags and the names they fill, and looks
 * them up. Tag notes sit in a fixed array searched by name. When a name is not there, the
 * checker's tag table maps numbered names and aliases to the name a note is kept under. Field
 * lists are built once into function-local statics, so the references and Note pointers handed out
 * stay valid for the program's life. Each Note holds string_views into string literals, so no note
 * owns its text.
 */
#include "lsp/tag_notes.h"

#include <algorithm>

#include "check/tag_table.h"

namespace tagwright::lsp {
namespace {

// Searched linearly by tagNote; the first entry with a name wins. friendlink has its own entry, so
// it gets this note before any alias lookup is tried.
const Note kTagNotes[] = {
    {"arclist", "文档列表：按条件取出若干篇文档，每篇按内部的 [field:] 模式输出",
     "A list of documents: selects documents and prints the inner [field:] pattern for each"},
    {"list", "列表页的分页文档列表：当前栏目的文档，每页 pagesize 篇",
     "The paged document list of a list page: the current column's documents, pagesize a page"},
    {"pagelist", "列表页的分页链接（首页、上一页、页码、下一页、末页）",
     "The page links of a list page (first, previous, numbers, next, last)"},
    {"channel", "栏目导航：列出顶级栏目、子栏目或同级栏目",
     "Column navigation: lists the top columns, the children or the siblings of a column"},
    {"channelartlist", "栏目与其文档：对每个栏目输出内部模板（内含 arclist 等）",
     "Columns with their documents: prints its inner template (holding arclist and the like) "
     "for each column"},
    {"sonchannel", "当前栏目的子栏目列表", "The child columns of the current column"},
    {"type", "一个栏目的信息（名称、链接）", "One column's details (name, link)"},
    {"field", "当前页面的一个字段（标题、正文、栏目名……）",
     "One field of the current page (title, body, column name, ...)"},
    {"global", "一个全局变量（网站名、模板路径……）",
     "A global variable (site name, template path, ...)"},
    {"include", "插入另一个模板文件的内容（相对于模板目录）",
     "Inserts another template file (relative to the template folder)"},
    {"prenext", "文档页的上一篇、下一篇链接", "The previous and next links of a document page"},
    {"pagebreak", "文档正文的分页链接", "The page links of a document's body"},
    {"pagetitle", "文档分页的标题列表", "The titles of a document's pages"},
    {"fieldlist", "文档附加表的字段列表", "The fields of a document's add-on table"},
    {"sql", "执行一条 SQL 查询，对每行输出内部的 [field:] 模式",
     "Runs an SQL query and prints the inner [field:] pattern for each row"},
    {"loop", "从一张表里取出若干行，每行按内部模式输出",
     "Selects rows of a table and prints the inner pattern for each"},
    {"tag", "TAG 标签（关键词）列表", "A list of tags (keywords)"},
    {"flink", "友情链接", "Friend links"},
    {"friendlink", "友情链接（flink 的别名）", "Friend links (an alias of flink)"},
    {"flinktype", "友情链接的分类，内部模板读取 flink 标签",
     "The groups of friend links; its inner template is read for flink tags"},
    {"mytag", "后台“自定义标记”的内容", "The text of a custom tag defined in the back end"},
    {"myad", "后台“广告管理”的一则广告", "One advertisement of the back end"},
    {"likearticle", "与当前文档相关的文档列表", "Documents related to the current one"},
    {"hotwords", "热门搜索词", "The most searched words"},
    {"vote", "一个投票", "A poll"},
    {"arcpagelist", "arclist 的 Ajax 分页链接", "Ajax page links of an arclist with a tagid"},
    {"cattree", "栏目树", "A tree of columns"},
    {"php", "PHP 代码（默认被禁用）", "PHP code (disabled in a stock installation)"},
    {"foreach", "对一个数组的每一项输出内部模式",
     "Prints its inner pattern for each item of an array"},
    {"var", "模板变量", "A template variable"},
    {"freelist", "自由列表的文档列表", "The document list of a free list"},
    {"likewords", "与搜索词相关的词", "Words related to the search"},
    {"rssitem", "RSS 的条目", "The items of an RSS feed"},
};

// Returns a fresh vector each call; blockFields and pageFields copy it once into their statics and
// hand out only those.
std::vector<Note> documentFields() {
  return {
      {"id", "文档 ID", "The document's id"},
      {"title", "标题（按 titlelen 截断）", "The title (cut to titlelen)"},
      {"fulltitle", "完整标题", "The whole title"},
      {"shorttitle", "短标题", "The short title"},
      {"arcurl", "文档链接", "The document's URL"},
      {"typeid", "栏目 ID", "The column's id"},
      {"typename", "栏目名", "The column's name"},
      {"typeurl", "栏目链接", "The column's URL"},
      {"typelink", "栏目名加链接（<a>）", "The column's name as a link (<a>)"},
      {"litpic", "缩略图地址", "The thumbnail's URL"},
      {"picname", "缩略图地址（同 litpic）", "The thumbnail's URL (as litpic)"},
      {"image", "缩略图 <img>", "The thumbnail as <img>"},
      {"imglink", "缩略图加链接", "The thumbnail as a link"},
      {"textlink", "标题加链接", "The title as a link"},
      {"info", "摘要（按 infolen 截断）", "The summary (cut to infolen)"},
      {"description", "摘要", "The summary"},
      {"pubdate", "发布时间（时间戳，常配 function=MyDate）",
       "Publication time (a timestamp, usually with function=MyDate)"},
      {"senddate", "添加时间（时间戳）", "Time added (a timestamp)"},
      {"stime", "发布日期（Y-m-d）", "Publication date (Y-m-d)"},
      {"click", "点击数", "Clicks"},
      {"writer", "作者", "Author"},
      {"source", "来源", "Source"},
      {"keywords", "关键词", "Keywords"},
      {"flag", "属性（h,c,p,f,s,j,a,b）", "Flags (h,c,p,f,s,j,a,b)"},
      {"color", "标题颜色", "Title colour"},
      {"channel", "内容模型 ID", "Content model id"},
      {"mid", "会员 ID", "Member id"},
      {"scores", "评分", "Score"},
      {"goodpost", "顶", "Up votes"},
      {"badpost", "踩", "Down votes"},
      {"lastpost", "最后评论时间", "Time of the last comment"},
      {"memberurl", "会员中心地址", "The member centre's URL"},
      {"templeturl", "模板目录地址", "The template folder's URL"},
      {"plusurl", "plus 目录地址", "The plus folder's URL"},
  };
}

// Built once into the `columns` static of blockFields and never handed out by value.
std::vector<Note> columnFields() {
  return {
      {"id", "栏目 ID", "The column's id"},
      {"typename", "栏目名", "The column's name"},
      {"typelink", "栏目链接", "The column's URL"},
      {"typeurl", "栏目链接", "The column's URL"},
      {"typedir", "栏目目录", "The column's folder"},
      {"reid", "上级栏目 ID", "The parent column's id"},
      {"topid", "顶级栏目 ID", "The top column's id"},
      {"description", "栏目描述", "The column's description"},
      {"keywords", "栏目关键词", "The column's keywords"},
  };
}

// A shared empty list, so unknown tags can be answered with a reference rather than a temporary.
const std::vector<Note>& noFields() {
  static const std::vector<Note> none;
  return none;
}

}  // namespace

// The returned pointer points into `notes`, so it is valid only as long as that vector is; the
// statics of this file keep theirs for the program's life.
const Note* findNote(const std::vector<Note>& notes, std::string_view name) {
  auto it = std::find_if(notes.begin(), notes.end(), [&](const Note& n) { return n.name == name; });
  return it == notes.end() ? nullptr : &*it;
}

// An exact name in kTagNotes answers at once; only failing that is the checker's table asked.
const Note* tagNote(std::string_view name) {
  for (const Note& note : kTagNotes) {
    if (note.name == name) return &note;
  }
  const check::TagEntry* entry = check::findTag(name);
  // When the table's entry carries another name than the one asked, as for numbered names, the
  // note is looked up again under the entry's name.
  if (entry != nullptr && entry->name != name) return tagNote(entry->name);  // numbered names
  // An alias retries with the tag it stands for, e.g. a name the table lists as an alias of
  // arclist gets arclist's note.
  if (entry != nullptr && !entry->aliasOf.empty()) return tagNote(entry->aliasOf);
  // Neither a note nor a table entry: the tag has nothing to show.
  return nullptr;
}

const std::vector<Note>& blockFields(std::string_view tag) {
  // Built on first call and kept, so the references returned below stay valid after this function
  // returns.
  static const std::vector<Note> documents = documentFields();
  static const std::vector<Note> columns = columnFields();
  static const std::vector<Note> tags = {
      {"id", "TAG ID", "The tag's id"},
      {"tag", "TAG 名", "The tag's text"},
      {"keyword", "TAG 名（未转义）", "The tag's text (not escaped)"},
      {"link", "TAG 链接", "The tag's URL"},
      {"total", "使用次数", "Times used"},
      {"count", "点击数", "Clicks"},
  };
  static const std::vector<Note> links = {
      {"id", "链接 ID", "The link's id"},
      {"url", "链接地址", "The link's URL"},
      {"webname", "网站名", "The site's name"},
      {"logo", "Logo 地址", "The logo's URL"},
      {"link", "完整的 <a> 链接", "The whole link (<a>)"},
  };
  const check::TagEntry* entry = check::findTag(tag);
  // A tag unknown to the checker's table gets the shared empty list.
  if (entry == nullptr) return noFields();
  // Using the alias target lets every alias share the fields of the tag it stands for; only the
  // resolved name is compared below.
  std::string_view name = entry->aliasOf.empty() ? entry->name : entry->aliasOf;
  // These four document-list blocks fill the same [field:] names, so they share one list.
  if (name == "arclist" || name == "list" || name == "likearticle" || name == "arclistsg") {
    return documents;
  }
  if (name == "channel" || name == "sonchannel" || name == "type") return columns;
  if (name == "tag") return tags;
  if (name == "flink") return links;
  // Known tags with no listed fields also get the empty list, which callers show as no
  // completions.
  return noFields();
}

// Document fields plus the names only a page has, built by an immediately invoked lambda on first
// use only.
const std::vector<Note>& pageFields() {
  static const std::vector<Note> fields = [] {
    // Starts from a fresh copy, so appending leaves the `documents` list of blockFields unchanged.
    std::vector<Note> out = documentFields();
    out.insert(out.end(),
               {
                   {"body", "文档正文", "The document's body"},
                   {"position", "当前位置（面包屑）", "Where the page stands (breadcrumb)"},
                   {"seotitle", "栏目的 SEO 标题", "The column's SEO title"},
                   {"content", "栏目内容（单页）", "The column's content (single page)"},
                   {"phpurl", "plus 目录地址", "The plus folder's URL"},
               });
    return out;
  }();
  return fields;
}

// A single static list; autoindex sits among the cfg_ names because inside loops it is read as
// global.autoindex.
const std::vector<Note>& globalNames() {
  static const std::vector<Note> names = {
      {"cfg_webname", "网站名称", "The site's name"},
      {"cfg_basehost", "站点根网址", "The site's root URL"},
      {"cfg_cmsurl", "CMS 安装目录网址", "The URL of the CMS's folder"},
      {"cfg_indexurl", "网站主页链接", "The home page's URL"},
      {"cfg_indexname", "主页链接名", "The home link's name"},
      {"cfg_templets_skin", "当前模板的风格目录（css、images）",
       "The current template's style folder (css, images)"},
      {"cfg_templeturl", "模板目录网址", "The template folder's URL"},
      {"cfg_keywords", "网站关键词", "The site's keywords"},
      {"cfg_description", "网站描述", "The site's description"},
      {"cfg_powerby", "网站版权信息", "The site's copyright line"},
      {"cfg_beian", "备案号", "The registration number"},
      {"cfg_memberurl", "会员中心网址", "The member centre's URL"},
      {"cfg_phpurl", "plus 目录网址", "The plus folder's URL"},
      {"cfg_mainsite", "主站网址", "The main site's URL"},
      {"cfg_medias_dir", "上传文件目录", "The uploads folder"},
      {"cfg_soft_lang", "网站编码", "The site's charset"},
      {"cfg_df_style", "默认模板风格", "The default template style"},
      {"cfg_dataurl", "data 目录网址", "The data folder's URL"},
      {"autoindex", "循环中的序号（在 [field:global.autoindex/] 中）",
       "The row number in a loop (as [field:global.autoindex/])"},
  };
  return names;
}

}  // namespace tagwright::lsp
