// Throughput of the template reader, natively, with Google Benchmark, on a
// large generated template shaped like a DedeCMS site's pages: HTML with GBK
// text, global and field tags, arclist/channel blocks with [field:] tags,
// comments, scripts and styles with braces.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "reader/template_reader.h"

namespace tagwright::reader {
namespace {

// One page section; `k` varies the numbers so that no two are alike.
std::string section(int k) {
  const std::string n = std::to_string(k);
  return "<div class=\"box box-" + n +
         "\">\r\n"
         "  <!-- \xD7\xEE\xD0\xC2\xCE\xC4\xD5\xC2 -->\r\n"
         "  <h2><a href=\"{dede:field name='typeurl'/}\">{dede:field.typename/}</a></h2>\r\n"
         "  <ul class=\"list\">\r\n"
         "  {dede:arclist typeid='" +
         n + "' row='10' titlelen='" + std::to_string(20 + k % 30) +
         "' orderby='pubdate' flag='c'}\r\n"
         "    <li><span>[field:pubdate function=\"MyDate('m-d',@me)\"/]</span>"
         "<a href=\"[field:arcurl/]\" title=\"[field:title/]\">[field:title/]</a></li>\r\n"
         "  {/dede:arclist}\r\n"
         "  </ul>\r\n"
         "  <p>\xB1\xBE\xD5\xBE\xCE\xC4\xD5\xC2\xBE\xF9\xC0\xB4\xD7\xD4\xBB\xA5\xC1\xAA\xCD\xF8"
         "\xA3\xAC\xC8\xE7\xD3\xD0\xC7\xD6\xC8\xA8\xC7\xEB\xC1\xAA\xCF\xB5\xA1\xA3</p>\r\n"
         "  <nav>{dede:channel type='son' typeid='" +
         n +
         "' row='8' currentstyle=\"<li class='on'><a href='~typelink~'>~typename~</a></li>\"}\r\n"
         "    <li><a href=\"[field:typeurl/]\">[field:typename/]</a></li>\r\n"
         "  {/dede:channel}</nav>\r\n"
         "  <script>var cfg = {id: " +
         n +
         ", show: function () { return {a: 1}; }};</script>\r\n"
         "  <style>.box-" +
         n + " { margin: 0 auto; width: 960px; } .box-" + n +
         " li { float: left; }</style>\r\n"
         "</div>\r\n";
}

std::string generatedTemplate(std::size_t bytes) {
  std::string text =
      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"gb2312\" />\r\n"
      "<title>{dede:global.cfg_webname/}</title>\r\n"
      "<meta name=\"keywords\" content=\"{dede:global.cfg_keywords/}\" />\r\n"
      "{dede:include filename='head.htm'/}\r\n</head>\r\n<body>\r\n";
  for (int k = 0; text.size() < bytes; ++k) text += section(k);
  return text + "{dede:include filename='footer.htm'/}\r\n</body>\r\n</html>\r\n";
}

// A fresh result each time: what one read of a template costs, the
// allocator's fresh pages included.
void readLargeTemplate(benchmark::State& state) {
  const std::string text = generatedTemplate(static_cast<std::size_t>(state.range(0)) << 20);
  std::size_t tags = 0;
  for (auto _ : state) {
    const ReadResult result = readTemplate(text);
    tags = result.tags.size();
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["tags"] = static_cast<double>(tags);
}
BENCHMARK(readLargeTemplate)
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->ArgName("MiB")
    ->Unit(benchmark::kMillisecond);

// One result read into again and again, as a tool reading many templates
// keeps it: the reader's own work, without first touching new memory.
void readIntoKeptResult(benchmark::State& state) {
  const std::string text = generatedTemplate(static_cast<std::size_t>(state.range(0)) << 20);
  ReadResult result;
  for (auto _ : state) {
    readTemplate(text, result);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["tags"] = static_cast<double>(result.tags.size());
}
BENCHMARK(readIntoKeptResult)
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->ArgName("MiB")
    ->Unit(benchmark::kMillisecond);

// The yardstick beside the reader: one memchr pass over the same bytes for
// '{', the byte every tag starts with.
void memchrScan(benchmark::State& state) {
  const std::string text = generatedTemplate(static_cast<std::size_t>(state.range(0)) << 20);
  std::size_t braces = 0;
  for (auto _ : state) {
    braces = 0;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while ((at = static_cast<const char*>(
                std::memchr(at, '{', static_cast<std::size_t>(end - at)))) != nullptr) {
      ++braces;
      ++at;
    }
    benchmark::DoNotOptimize(braces);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["braces"] = static_cast<double>(braces);
}
BENCHMARK(memchrScan)->Arg(1)->Arg(8)->Arg(64)->ArgName("MiB")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tagwright::reader

BENCHMARK_MAIN();
