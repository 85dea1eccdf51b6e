# Fails when a file outside platform/storage opens, creates, copies, renames, removes or locks a
# file by itself: every such step goes through platform/storage, which walks the path by descriptor
# and refuses another user's links. Comments are not looked at.
# Run as: cmake -DSOURCES=<src> -P check_file_access.cmake
cmake_minimum_required(VERSION 3.25)

set(before_name "(^|[^A-Za-z0-9_.>:])(::)?")
set(forbidden
  # The standard library's own ways to change files.
  "(std::filesystem|fs)::(remove|remove_all|rename|copy|copy_file|copy_symlink|create_directory|create_directories|create_directory_symlink|create_symlink|create_hard_link|resize_file|permissions)[ \t]*\\("
  "std::(w?[io]?fstream|basic_[io]?fstream|w?filebuf|basic_filebuf)([^A-Za-z0-9_]|$)"
  "std::rename[ \t]*\\("
  "(^|[^A-Za-z0-9_.>])(::|std::)?(fopen|fopen64|freopen|tmpfile|tmpnam|mkstemp|mkostemp|mkstemps|mkdtemp)[ \t]*\\("
  # remove(path), not std::remove(first, last, value).
  "(^|[^A-Za-z0-9_.>:])(::|std::)?remove[ \t]*\\([^,()]*(\\([^,()]*\\)[^,()]*)*\\)"
  # The system's calls, under their own names.
  "${before_name}(creat|unlink|unlinkat|rename|renameat|renameat2|mkdir|mkdirat|rmdir|flock|lockf|symlink|symlinkat|linkat|truncate|ftruncate|chmod|fchmod|fchmodat|chown|fchown|lchown|fchownat|mkfifo|mknod|utimensat)[ \t]*\\("
  "(^|[^A-Za-z0-9_.>])(::)?(open|open64|openat|openat2)[ \t]*\\([^;]*O_(RDONLY|WRONLY|RDWR|CREAT|PATH|TMPFILE|APPEND|TRUNC|DIRECTORY)"
  # Qt's, which open a name as it stands, through any link.
  "(^|[^A-Za-z0-9_])(QFile|QSaveFile|QTemporaryFile|QTemporaryDir|QLockFile|QSettings|QPdfWriter|QImageWriter|QSvgGenerator)([^A-Za-z0-9_]|$)"
  "QDir[^;]*[.:](mkdir|mkpath|remove|rename|rmdir|removeRecursively)[ \t]*\\("
)
# The printer points Qt at memory of the process's own, and the PDF then goes through storage.
set(output_file_name "setOutputFileName[ \t]*\\(")
set(output_file_name_allowed "^platform/qt/qt_printer\\.cpp$")

file(GLOB_RECURSE files RELATIVE ${SOURCES} ${SOURCES}/*.h ${SOURCES}/*.cpp)
foreach(file IN LISTS files)
  if(file MATCHES "^platform/storage/")
    continue()
  endif()
  file(READ ${SOURCES}/${file} text)
  # One element a line; what CMake's lists read as their own (semicolons, brackets, backslashes)
  # stands for itself until a line is looked at.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\\" "<backslash>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")
    string(REPLACE "<semicolon>" ";" code "${code}")
    string(REPLACE "<open>" "[" code "${code}")
    string(REPLACE "<close>" "]" code "${code}")
    string(REPLACE "<backslash>" "\\" code "${code}")
    set(patterns ${forbidden})
    if(NOT file MATCHES "${output_file_name_allowed}")
      list(APPEND patterns "${output_file_name}")
    endif()
    foreach(pattern IN LISTS patterns)
      if(code MATCHES "${pattern}")
        string(STRIP "${code}" shown)
        set(what "${file}:${number} changes a file outside platform/storage: ${shown}")
        message(SEND_ERROR "${what}")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
