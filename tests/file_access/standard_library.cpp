// Ways that code reaches a file through the C++ library, and some that only look like them. Each is
// built as an object of its own, named by the CMakeLists beside this file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#if defined(FORM_filesystem_remove)
// Yields false when nothing had that name; other failures throw, since no error code is passed.
bool Form(const std::filesystem::path& path) { return std::filesystem::remove(path); }
#elif defined(FORM_filesystem_remove_keeping_the_error)
bool Form(const std::filesystem::path& path, std::error_code& error) {
  // A failure also yields false here, so only the error code tells it from a missing file.
  return std::filesystem::remove(path, error);
}
#elif defined(FORM_filesystem_under_another_name)
namespace fs = std::filesystem;
// The call names only the alias, yet resolves to std::filesystem::copy.
void Form(const fs::path& from, const fs::path& to) { fs::copy(from, to); }
#elif defined(FORM_bare_remove_all_after_using)
using namespace std::filesystem;
std::uintmax_t Form(const path& folder) { return remove_all(folder); }
#elif defined(FORM_bare_rename_after_using)
using namespace std::filesystem;
// The C library's rename takes const char*, to which a path does not convert, so this resolves to
// the one in std::filesystem.
void Form(const path& from, const path& to) { rename(from, to); }
#elif defined(FORM_bare_copy_file_after_using)
using namespace std::filesystem;
// Without copy options an existing target is an error and stays as it was.
bool Form(const path& from, const path& to) { return copy_file(from, to); }
#elif defined(FORM_bare_create_directories_after_using)
using namespace std::filesystem;
bool Form(const path& folder) { return create_directories(folder); }
#elif defined(FORM_filesystem_create_directory)
bool Form(const std::filesystem::path& folder) { return std::filesystem::create_directory(folder); }
#elif defined(FORM_filesystem_create_symlink)
void Form(const std::filesystem::path& target, const std::filesystem::path& name) {
  std::filesystem::create_symlink(target, name);
}
#elif defined(FORM_filesystem_create_hard_link)
void Form(const std::filesystem::path& target, const std::filesystem::path& name) {
  std::filesystem::create_hard_link(target, name);
}
#elif defined(FORM_filesystem_resize_file)
void Form(const std::filesystem::path& path) { std::filesystem::resize_file(path, 0); }
#elif defined(FORM_filesystem_permissions)
void Form(const std::filesystem::path& path) {
  std::filesystem::permissions(path, std::filesystem::perms::all);
}
#elif defined(FORM_filesystem_last_write_time_set)
void Form(const std::filesystem::path& path) {
  // The second argument makes this a write; given the path alone, the same name only reads the
  // time.
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
}
#elif defined(FORM_ofstream)
bool Form(const std::string& name) {
  // The constructor itself creates or empties the file, so no call named open appears.
  std::ofstream out(name);
  out << "text";
  return bool(out);
}
#elif defined(FORM_ifstream_opened_later)
std::string Form(const std::filesystem::path& path) {
  std::ifstream in;
  in.open(path, std::ios::binary);
  std::string word;
  in >> word;
  return word;
}
#elif defined(FORM_fstream)
bool Form(const char* name) {
  // Asking for both in and out neither creates nor empties: a missing file leaves the stream
  // closed.
  std::fstream both(name, std::ios::in | std::ios::out);
  return both.is_open();
}
#elif defined(FORM_filebuf)
bool Form(const char* name) {
  std::filebuf buffer;
  return buffer.open(name, std::ios::out) != nullptr;
}
#elif defined(FORM_std_remove_of_a_name)
// The one-argument std::remove comes from <cstdio> and deletes the file; zero means success.
int Form(const std::string& name) { return std::remove(name.c_str()); }

// Look-alikes.
#elif defined(FORM_std_remove_on_a_range)
void Form(std::vector<int>& values) {
  // This std::remove comes from <algorithm> and only shifts the kept elements forward, so erase
  // must cut the tail: {0, 3, -1} becomes {3, -1} here and {3} after the next step.
  values.erase(std::remove(values.begin(), values.end(), 0), values.end());
  values.erase(std::remove_if(values.begin(), values.end(), [](int value) { return value < 0; }),
               values.end());
}
#elif defined(FORM_a_path_as_text)
std::filesystem::path Form(std::filesystem::path path) {
  // These steps edit text only: "a/b.fcs" becomes "a/", then "a/.dvx". The file need not exist.
  path.remove_filename();
  path.replace_extension(".dvx");
  return std::filesystem::absolute(path.lexically_normal());
}
#elif defined(FORM_a_string_stream)
std::string Form(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out;
  // For an empty text this sets the fail bit, as nothing was inserted, but str() still returns the
  // empty string.
  out << in.rdbuf();
  return out.str();
}
#else
#error "No such form"
#endif
