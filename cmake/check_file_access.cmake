# Fails when an object file outside platform/storage opens, creates, copies, renames, removes or
# locks a file by itself: every such step goes through platform/storage, which walks the path by
# descriptor and refuses another user's links.
#
# It reads the symbols that each object needs from elsewhere, which is what the compiler made of
# the code: no spelling, wrapping, alias, macro or `using` hides a call, inline functions leave
# their calls in the objects that use them, and comments and strings are not code. A function
# that nothing calls leaves no trace, and cannot run either.
#
# An object is known by its source, relative to the folder that builds it (platform/qt/dialogs.cpp).
# Run as: cmake -DNM=<nm> -DOBJECTS=<file naming one object a line> [-DSTAMP=<file>]
#               -P check_file_access.cmake
# STAMP is touched when the check passes, so that the build runs it again only when an object
# changes.
cmake_minimum_required(VERSION 3.25)

# The C library's calls that reach a file by its name, or change or lock one, also under the
# names that large files and _FORTIFY_SOURCE give them. fcntl sets locks among other things and
# its symbol does not say which; a system call by number can be any of them.
set(system_calls
  open open64 openat openat64 __open_2 __open64_2 __openat_2 __openat64_2 open_by_handle_at
  creat creat64 fopen fopen64 freopen freopen64 tmpfile tmpfile64 tmpnam tmpnam_r tempnam
  mkstemp mkstemp64 mkostemp mkostemp64 mkstemps mkstemps64 mkostemps mkostemps64 mkdtemp
  remove rename renameat renameat2 unlink unlinkat mkdir mkdirat rmdir
  link linkat symlink symlinkat mkfifo mkfifoat mknod mknodat
  flock lockf lockf64 fcntl fcntl64 syscall
  truncate truncate64 ftruncate ftruncate64
  chmod fchmod fchmodat lchmod chown fchown lchown fchownat
  utime utimes lutimes futimes futimesat utimensat futimens
  setxattr lsetxattr fsetxattr removexattr lremovexattr fremovexattr
  posix_spawn_file_actions_addopen)

# C++ names, as the demangler writes them (extended regular expressions, as grep -E reads them).
set(filesystem "std::(__1::__fs::|experimental::)?filesystem::(v1::|__cxx11::)?_*")
set(members
  # The standard library's: what changes a file, and the file streams, which only open one.
  "${filesystem}(remove|remove_all|rename|copy|copy_file|copy_symlink|create_directory|create_directories|create_directory_symlink|create_symlink|create_hard_link|resize_file|permissions)\\("
  "${filesystem}last_write_time\\([^,]*, std::chrono::"
  "std::(__1::)?(basic_filebuf|basic_ifstream|basic_ofstream|basic_fstream|__basic_file)<"
  # Qt's classes that are there to open a name as it stands, through any link: all of them.
  "(QFile|QSaveFile|QTemporaryFile|QTemporaryDir|QLockFile|QSettings|QPdfWriter|QImageWriter|QSvgGenerator)(::|$)"
  # And the members of others that take a file's name.
  "QDir::(mkdir|mkpath|remove|rename|rmdir|removeRecursively)\\("
  "QFileSystemModel::(mkdir|remove|rmdir|setData)\\("
  "(QImage|QPixmap|QPicture)::(load|save)\\(QString const&"
  "(QImage::QImage|QPixmap::QPixmap|QIcon::QIcon|QImageReader::QImageReader|QTextDocumentWriter::QTextDocumentWriter|QSvgRenderer::QSvgRenderer|QMovie::QMovie)\\(QString const&"
  "(QImageReader|QTextDocumentWriter|QMovie)::setFileName\\("
  "QSvgRenderer::load\\(QString const&"
  "QIcon::addFile\\("
  "QProcess::setStandard(Input|Output|Error)File\\("
  "QFontDatabase::addApplicationFont\\("
  "QResource::registerResource\\(QString const&"
  "QTranslator::load\\((QString|QLocale) const&"
  "QPrinter::setOutputFileName\\(")
# The printer points Qt at memory of the process's own, and the PDF then goes through storage.
set(printer "^platform/qt/qt_printer\\.cpp$")
set(printer_output "^QPrinter::setOutputFileName\\(")

if(NOT NM)
  message(FATAL_ERROR "No nm to read the objects' symbols with")
endif()
file(STRINGS ${OBJECTS} objects)
list(FILTER objects EXCLUDE REGEX "^$")
if(NOT objects)
  message(FATAL_ERROR "${OBJECTS} names no object")
endif()

function(name_of object out)
  if(object MATCHES "/CMakeFiles/[^/]+\\.dir/(\\./)?(.+)\\.o$")
    set(${out} ${CMAKE_MATCH_2} PARENT_SCOPE)
  else()
    set(${out} ${object} PARENT_SCOPE)
  endif()
endfunction()

set(checked "")
foreach(object IN LISTS objects)
  name_of(${object} name)
  if(NOT name MATCHES "^platform/storage/")
    list(APPEND checked ${object})
  endif()
endforeach()

# nm prints "<object>:                 U <symbol>" for each symbol that an object needs.
set(needs "^.*:[[:space:]]+[Uvw] ")
list(JOIN system_calls "|" names)
set(patterns -e "${needs}(${names})(@.*)?$")
foreach(member IN LISTS members)
  list(APPEND patterns -e "${needs}(.* )?${member}")
endforeach()

set(found "")
if(checked)
  execute_process(COMMAND ${NM} -A -u -C ${checked}
                  COMMAND grep -E ${patterns}
                  RESULTS_VARIABLE results OUTPUT_VARIABLE found ERROR_VARIABLE errors)
  list(GET results 0 read)
  list(GET results 1 matched)
  if(NOT read EQUAL 0 OR matched GREATER 1)
    message(FATAL_ERROR "Could not read the objects' symbols: ${errors}")
  endif()
endif()

# One element a line; what CMake's lists read as their own stands for itself until a line is
# looked at.
string(REPLACE ";" "<semicolon>" found "${found}")
string(REPLACE "[" "<open>" found "${found}")
string(REPLACE "]" "<close>" found "${found}")
string(REPLACE "\n" ";" lines "${found}")
# nm lists each object's symbols together: each object is named once, with all that it calls.
set(failed FALSE)
set(offender "")
set(calls "")
foreach(line IN LISTS lines ITEMS "")
  string(REPLACE "<semicolon>" ";" line "${line}")
  string(REPLACE "<open>" "[" line "${line}")
  string(REPLACE "<close>" "]" line "${line}")
  set(name "")
  if(line MATCHES "^(.*\\.o):[ \t]+[Uvw] (.*)$")
    set(symbol "${CMAKE_MATCH_2}")
    name_of("${CMAKE_MATCH_1}" name)
    if(name MATCHES "${printer}" AND symbol MATCHES "${printer_output}")
      continue()
    endif()
  endif()
  if(NOT name STREQUAL offender)
    if(calls)
      message(SEND_ERROR "${offender} reaches a file outside platform/storage through:${calls}")
      set(failed TRUE)
    endif()
    set(offender "${name}")
    set(calls "")
  endif()
  if(name)
    string(APPEND calls "\n    ${symbol}")
  endif()
endforeach()

if(STAMP AND NOT failed)
  file(TOUCH ${STAMP})
endif()
