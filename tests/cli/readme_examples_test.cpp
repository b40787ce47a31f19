// The README's examples of tagwright-cli are real: every command line of its
// console blocks runs in process and prints what the README shows after it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/run_cli.h"

namespace tagwright::cli {
namespace {

const std::string kSource = TAGWRIGHT_SOURCE_DIR;
const std::string kProgram = "build/native/cli/tagwright-cli ";

std::vector<std::string> readmeLines() {
  std::ifstream file(kSource + "/README.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST(ReadmeExamples, PrintWhatTheReadmeShows) {
  const std::vector<std::string> lines = readmeLines();
  ASSERT_FALSE(lines.empty()) << "README.md not found in " << kSource;
  std::map<std::string, std::string> shownFiles;  // "$ cat FILE" and its text
  int lastStatus = 0;
  int commands = 0;
  bool inConsole = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "```console") inConsole = true;
    if (lines[i] == "```") inConsole = false;
    if (!inConsole || lines[i].rfind("$ ", 0) != 0) continue;
    const std::string command = lines[i].substr(2);
    std::string shown;
    std::size_t k = i + 1;
    for (; k < lines.size() && lines[k].rfind("$ ", 0) != 0 && lines[k] != "```"; ++k) {
      shown += lines[k] + "\n";
    }
    if (command.rfind("cat ", 0) == 0) {
      shownFiles[command.substr(4)] = shown;
    } else if (command == "echo $?") {
      EXPECT_EQ(shown, std::to_string(lastStatus) + "\n") << "README line " << i + 1;
    } else {
      ASSERT_EQ(command.rfind(kProgram, 0), 0u) << "README line " << i + 1 << ": " << command;
      // Files of the repository are named from its root; a file the README
      // shows with cat is given on standard input.
      Arguments arguments;
      std::string input;
      std::istringstream words(command.substr(kProgram.size()));
      for (std::string word; words >> word;) {
        if (shownFiles.count(word) > 0) {
          input = shownFiles[word];
          word = "-";
        } else if (word.rfind("tests/", 0) == 0) {
          word = kSource + "/" + word;
        }
        arguments.push_back(word);
      }
      const CliRun run = runCliWith(arguments, input);
      lastStatus = run.status;
      EXPECT_EQ(replaceAll(run.out, kSource + "/", ""), shown) << "README line " << i + 1;
      ++commands;
    }
  }
  EXPECT_GE(commands, 4);
}

}  // namespace
}  // namespace tagwright::cli
