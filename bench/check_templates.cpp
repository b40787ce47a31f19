// Writes N DedeCMS templates of about S bytes into a folder, for timing
// `tagwright-cli check`: home, list and article pages built the way stock
// templates are (head and foot includes, channel navigation, article lists
// with field functions, the list tag and its page list, the article fields),
// with Chinese text, half of them in GBK and half in UTF-8, and a few faults
// sprinkled in; one folder per site with index.htm, list_article.htm and
// article_article.htm. Deterministic: the same arguments give the same files.
//
//   check_templates FOLDER [COUNT=1000] [BYTES=20480]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "charset/charset.h"

namespace {

// A small deterministic generator (xorshift).
struct Random {
  unsigned state;
  unsigned next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  unsigned below(unsigned n) { return next() % n; }
};

const char* const kWords[] = {"新闻",     "公司动态", "产品中心", "行业资讯",
                              "技术支持", "关于我们", "联系方式", "招聘信息",
                              "下载中心", "客户案例", "解决方案", "常见问题"};
const char* const kOrders[] = {"pubdate", "click", "id", "sortrank", "rand", "lastpost"};
const char* const kFlags[] = {"h", "c", "p", "f", "a", "c,p"};

std::string word(Random& r) {
  return kWords[r.below(sizeof kWords / sizeof kWords[0])];
}

std::string head() {
  return "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">\n"
         "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html\" />\n"
         "<title>{dede:field.title/}_{dede:global.cfg_webname/}</title>\n"
         "<meta name=\"keywords\" content=\"{dede:field name='keywords'/}\" />\n"
         "<meta name=\"description\" content=\"{dede:field name='description' "
         "function='html2text(@me)'/}\" />\n"
         "<link href=\"{dede:global.cfg_templets_skin/}/style/dedecms.css\" rel=\"stylesheet\" "
         "media=\"screen\" type=\"text/css\" />\n</head>\n<body>\n"
         "{dede:include filename=\"head.htm\"/}\n";
}

std::string navigation(Random& r) {
  return "<div class=\"nav\"><ul>\n"
         "{dede:channel type='top' row='" +
         std::to_string(8 + r.below(5)) +
         "' currentstyle=\"<li class='thisclass'><a href='~typelink~'>~typename~</a></li>\"}\n"
         "  <li><a href='[field:typelink/]'>[field:typename/]</a></li>\n"
         "{/dede:channel}\n</ul></div>\n";
}

std::string articleList(Random& r) {
  const bool image = r.below(3) == 0;
  std::string text = "<div class=\"box\">\n<h2>" + word(r) + "</h2>\n<ul>\n{dede:arclist typeid='" +
                     std::to_string(1 + r.below(30)) + "' row='" + std::to_string(5 + r.below(10)) +
                     "' titlelen='" + std::to_string(24 + 2 * r.below(10)) + "' orderby='" +
                     kOrders[r.below(6)] + "'";
  if (r.below(2) == 0) text += std::string(" flag='") + kFlags[r.below(6)] + "'";
  if (image) text += " imgwidth='120' imgheight='90'";
  text += "}\n";
  if (image) {
    text +=
        "  <li><a href=\"[field:arcurl/]\"><img src=\"[field:litpic/]\" alt=\"[field:title "
        "function='html2text(@me)'/]\" /></a><span>[field:title/]</span></li>\n";
  } else {
    text +=
        "  <li><span>[field:pubdate function=\"MyDate('m-d',@me)\"/]</span><a "
        "href=\"[field:arcurl/]\" title=\"[field:fulltitle/]\">[field:title/]</a> "
        "[field:click/]</li>\n";
  }
  return text + "{/dede:arclist}\n</ul>\n</div>\n";
}

std::string listBlock(Random& r) {
  return "<ul class=\"list\">\n{dede:list pagesize='" + std::to_string(10 + r.below(20)) +
         "' titlelen='60'}\n"
         "  <li><a href=\"[field:arcurl/]\">[field:title/]</a><span>[field:pubdate "
         "function=\"MyDate('Y-m-d',@me)\"/]</span><p>[field:description function='cn_substr(@me,"
         "120)'/]</p></li>\n{/dede:list}\n</ul>\n"
         "<div class=\"dede_pages\"><ul class=\"pagelist\">{dede:pagelist listsize='4' "
         "listitem='info,index,end,pre,next,pageno'/}</ul></div>\n";
}

std::string articleBody() {
  return "<div class=\"viewbox\">\n<h2>{dede:field.title/}</h2>\n"
         "<div class=\"info\">{dede:field.pubdate function=\"MyDate('Y-m-d H:i',@me)\"/} 来源："
         "{dede:field.source/} 作者：{dede:field.writer/}</div>\n"
         "<div class=\"content\">{dede:field.body/}</div>\n"
         "<div class=\"dede_pages\">{dede:pagebreak/}</div>\n"
         "<ul><li>{dede:prenext get='pre'/}</li><li>{dede:prenext get='next'/}</li></ul>\n</div>\n";
}

// A plain run of page text, the bulk of a real template.
std::string prose(Random& r) {
  std::string text = "<div class=\"intro\"><p>";
  for (int i = 0; i < 12; ++i) text += word(r) + "，";
  return text + "。</p></div>\n";
}

// One fault in some templates, as authors make them.
std::string fault(Random& r) {
  switch (r.below(8)) {
    case 0:
      return "{dede:arclist row='5' orderby='desc'}<li>[field:title/]</li>{/dede:arclist}\n";
    case 1:
      return "{dede:channel type='sun' reid='2'}<a href='[field:typelink/]'>[field:typename/]</a>"
             "{/dede:channel}\n";
    case 2:
      return "{dede:bshare/}\n";
    default:
      return "";
  }
}

std::string page(Random& r, int kind, std::size_t bytes) {
  std::string text = head() + navigation(r);
  if (kind == 1) text += listBlock(r);
  if (kind == 2) text += articleBody();
  text += fault(r);
  const std::string foot = "{dede:include filename=\"footer.htm\"/}\n</body>\n</html>\n";
  while (text.size() + foot.size() < bytes) text += r.below(3) == 0 ? prose(r) : articleList(r);
  return text + foot;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: check_templates FOLDER [COUNT] [BYTES]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const int count = argc > 2 ? std::atoi(argv[2]) : 1000;
  const std::size_t bytes = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 20480;
  std::filesystem::create_directories(folder);
  Random r{2463534242u};
  // Each site folder holds a home, a list and an article template.
  const char* const names[] = {"index.htm", "list_article.htm", "article_article.htm"};
  for (int i = 0; i < count; ++i) {
    const int kind = i % 3;
    std::string text = page(r, kind, bytes);
    if (i % 2 == 0) {
      std::string gbk, problem;
      if (!tagwright::charset::utf8ToGbk(text, gbk, problem)) {
        std::fprintf(stderr, "check_templates: %s\n", problem.c_str());
        return 1;
      }
      text = gbk;
    }
    const std::filesystem::path site = folder / ("site" + std::to_string(i / 3));
    std::filesystem::create_directories(site);
    std::ofstream(site / names[kind], std::ios::binary) << text;
  }
  return 0;
}
