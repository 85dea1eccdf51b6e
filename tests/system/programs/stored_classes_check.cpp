// Linked from the program's own libraries and nothing else, as the program is: every class that a
// .cpp file in src/ makes known to archives must be known here, whether or not anything refers to
// that file. Otherwise the program could not read a file that holds one, while the tests, which
// refer to more, still could.
//
//   stored_classes_check <src folder>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <typeindex>

#include "platform/storage/archive.h"

namespace {

// "dravex::(anonymous namespace)::WordArray" is "WordArray", as the registration names it.
std::string UnqualifiedName(const std::type_index& type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  const std::string name = status == 0 ? demangled.get() : type.name();
  const std::size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::set<std::string> RegisteredInSources(const std::filesystem::path& folder) {
  static const std::regex registration(R"(^\s*const\s+(?:Tree|InPlace)?ClassRegistration<(\w+)>)");
  std::set<std::string> classes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream file(entry.path());
    std::smatch match;
    for (std::string line; std::getline(file, line);) {
      if (std::regex_search(line, match, registration)) classes.insert(match[1]);
    }
  }
  return classes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <src folder>\n", argv[0]);
    return 2;
  }
  const std::set<std::string> in_sources = RegisteredInSources(argv[1]);
  std::set<std::string> known;
  dravex::ForEachRegisteredClass(
      [&](const dravex::ClassRecord& record) { known.insert(UnqualifiedName(record.type)); });

  int missing = 0;
  for (const std::string& name : in_sources) {
    if (known.contains(name)) continue;
    std::printf("not known to the program: %s\n", name.c_str());
    ++missing;
  }
  // So few would mean that the search no longer finds how classes are registered.
  if (in_sources.size() < 50) {
    std::printf("only %zu registrations found in %s\n", in_sources.size(), argv[1]);
    return 1;
  }
  std::printf("%zu of %zu stored classes known\n", in_sources.size() - missing, in_sources.size());
  return missing == 0 ? 0 : 1;
}
