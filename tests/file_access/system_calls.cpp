// Ways that code reaches a file through the C library, and some that only look like them. Each is
// built as an object of its own, named by the CMakeLists beside this file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(FORM_open_flags_in_a_variable)
int Form(const char* name, bool for_writing) {
  // The flags are settled at run time. Neither choice has O_CREAT, so open needs no mode argument.
  const int flags = for_writing ? O_WRONLY : O_RDONLY;
  return open(name, flags);
}
#elif defined(FORM_open_wrapped_over_lines)
int Form(const char* name_of_the_file_to_read, int flags_that_the_caller_gives_for_the_file) {
  // The call runs over two lines, so its flags are not on the line that names open. O_NOFOLLOW
  // makes it fail if the last part of the name is a symbolic link.
  return ::open(name_of_the_file_to_read,
                flags_that_the_caller_gives_for_the_file | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
}
#elif defined(FORM_open_after_a_string_with_slashes)
// The length is above zero, so open is what runs. The slashes stand inside a literal and do not
// start a comment, though the call follows them on the same line.
int Form(const char* name) { return std::strlen("file://") > 0 ? open(name, O_RDONLY) : -1; }
#elif defined(FORM_open_through_a_macro)
#define OPEN_FOR_READING(name) open(name, O_RDONLY)
int Form(const char* name) { return OPEN_FOR_READING(name); }
#elif defined(FORM_open_through_a_pointer)
using Opener = int (*)(const char*, int, ...);
// Nothing is opened here: only the address of open is handed out, for the caller to use.
Opener Form() { return &::open; }
#elif defined(FORM_open_checked)
// With glibc's fortified headers, a call without a mode whose flags are not constant can go to a
// checking variant of open, which aborts if O_CREAT is among them.
int Form(const char* name, int flags) { return open(name, flags); }
#elif defined(FORM_unlink_in_an_inline_function)
inline bool RemoveName(const char* name) { return unlink(name) == 0; }
bool Form(const char* name) { return RemoveName(name); }
#elif defined(FORM_openat)
// O_CREAT makes the mode argument necessary. Without O_TRUNC an existing file keeps its contents.
int Form(int folder, const char* name) { return openat(folder, name, O_WRONLY | O_CREAT, 0600); }
#elif defined(FORM_open64)
int Form(const char* name) { return open64(name, O_RDONLY); }
#elif defined(FORM_openat2_by_number)
long Form(int folder, const char* name, const void* how) {
  // The kernel call is chosen by number, so no function named openat2 is called. The last argument
  // is the size of the structure, so how must point to at least 24 readable bytes.
  return syscall(SYS_openat2, folder, name, how, 24);
}
#elif defined(FORM_creat)
int Form(const char* name) { return creat(name, 0600); }
#elif defined(FORM_fopen)
std::FILE* Form(const char* name) { return std::fopen(name, "w"); }
#elif defined(FORM_freopen)
// The old stream is closed even if the new file cannot be opened, so after a null result the
// caller must not use it.
std::FILE* Form(const char* name, std::FILE* file) { return std::freopen(name, "r", file); }
#elif defined(FORM_tmpfile)
std::FILE* Form() { return std::tmpfile(); }
#elif defined(FORM_mkstemp)
// The pattern must end in six X characters and be writable, since the chosen name is put in their
// place.
int Form(char* pattern) { return mkstemp(pattern); }
#elif defined(FORM_mkdtemp)
char* Form(char* pattern) { return mkdtemp(pattern); }
#elif defined(FORM_remove)
int Form(const char* name) { return std::remove(name); }
#elif defined(FORM_rename)
int Form(const char* from, const char* to) { return std::rename(from, to); }
#elif defined(FORM_renameat2)
int Form(int folder, const char* from, const char* to) {
  // RENAME_NOREPLACE makes this fail if the new name exists, where a plain rename would replace
  // it.
  return renameat2(folder, from, folder, to, RENAME_NOREPLACE);
}
#elif defined(FORM_unlink)
int Form(const char* name) { return unlink(name); }
#elif defined(FORM_unlinkat)
// AT_REMOVEDIR makes this act as rmdir, so it removes an empty folder and refuses a file.
int Form(int folder, const char* name) { return unlinkat(folder, name, AT_REMOVEDIR); }
#elif defined(FORM_mkdir)
int Form(const char* name) { return mkdir(name, 0700); }
#elif defined(FORM_rmdir)
int Form(const char* name) { return rmdir(name); }
#elif defined(FORM_link)
int Form(const char* from, const char* to) { return link(from, to); }
#elif defined(FORM_symlinkat)
int Form(const char* target, int folder, const char* name) {
  return symlinkat(target, folder, name);
}
#elif defined(FORM_flock)
int Form(int file) { return flock(file, LOCK_EX); }
#elif defined(FORM_lockf)
int Form(int file) { return lockf(file, F_LOCK, 0); }
#elif defined(FORM_fcntl_lock)
int Form(int file) {
  // The word struct is needed because flock is also a function. Zeroed fields mean an offset from
  // the start and a length reaching to the end, thus the whole file; open file description locks
  // also require l_pid to be zero.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  return fcntl(file, F_OFD_SETLKW, &lock);
}
#elif defined(FORM_truncate)
int Form(const char* name) { return truncate(name, 0); }
#elif defined(FORM_ftruncate)
int Form(int file) { return ftruncate(file, 0); }
#elif defined(FORM_chmod)
int Form(const char* name) { return chmod(name, 0777); }
#elif defined(FORM_fchmodat)
int Form(int folder, const char* name) { return fchmodat(folder, name, 0777, 0); }
#elif defined(FORM_lchown)
int Form(const char* name) { return lchown(name, 0, 0); }
#elif defined(FORM_mkfifo)
int Form(const char* name) { return mkfifo(name, 0600); }
#elif defined(FORM_mknod)
// S_IFREG makes this create an ordinary empty file, for which the device number is ignored.
int Form(const char* name) { return mknod(name, S_IFREG | 0600, 0); }
#elif defined(FORM_utimensat)
int Form(int folder, const char* name) { return utimensat(folder, name, nullptr, 0); }

// Look-alikes.
#elif defined(FORM_a_member_called_open)
namespace dravex {
// The member shares its name and argument types with the C function, but a call to it is a call to
// dravex::Door::open.
struct Door {
  bool open(const char* name, int flags);
};
}  // namespace dravex
bool Form(dravex::Door& door) { return door.open("front", O_RDONLY); }
#elif defined(FORM_functions_of_our_own_called_remove_and_link)
namespace dravex {
bool remove(const char* name);
int link(int bar, int processor);
}  // namespace dravex
// Qualified names pick the functions declared above, not those of the C library; link runs only if
// remove returns true.
bool Form(const char* name) { return dravex::remove(name) && dravex::link(1, 2) > 0; }
#elif defined(FORM_a_string_naming_calls)
const char* Form() { return "open(name, O_RDONLY); unlink(name); fopen(name, \"w\");"; }
#else
#error "No such form"
#endif
