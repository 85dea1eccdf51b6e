# Shows that check_file_access.cmake finds every way to change a file outside platform/storage,
# and nothing that only looks like one.
# Run as: cmake -DCHECK=<check_file_access.cmake> -DWORK=<folder> -P check_file_access_test.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
set(offences
  "std::filesystem::remove(path)"
  "fs::remove_all(path)"
  "std::filesystem::rename(a, b)"
  "std::filesystem::copy_file(a, b)"
  "fs::copy(a, b)"
  "std::filesystem::create_directory(path)"
  "std::filesystem::create_directories(path, error)"
  "std::filesystem::create_symlink(a, b)"
  "std::filesystem::resize_file(path, 0)"
  "std::filesystem::permissions(path, perms)"
  "std::ofstream out(path)"
  "std::ifstream(path) >> x"
  "std::fstream both"
  "FILE* f = fopen(name, \"w\")"
  "std::rename(a, b)"
  "remove(name.c_str())"
  "::remove(name)"
  "int fd = open(path.c_str(), O_RDONLY)"
  "::openat(folder, name, O_WRONLY | O_CREAT, 0600)"
  "creat(name, 0600)"
  "unlink(name)"
  "rename(a, b)"
  "mkdir(name, 0700)"
  "flock(fd, LOCK_EX)"
  "symlinkat(a, fd, b)"
  "QFile file(name)"
  "QSaveFile save(name)"
  "QTemporaryFile temporary"
  "QDir(folder).mkpath(name)"
  "QDir().remove(name)"
  "QSettings settings(name)"
  "printer.setOutputFileName(name)")
set(lookalikes
  "values.erase(std::remove(values.begin(), values.end(), 0), values.end())"
  "std::ranges::remove(values, 0)"
  "file.open(path)"
  "result = open(owner->Dialogs())"
  "Open(path)"
  "link(bar, processor)"
  "object->rename(name)"
  "list.remove(item)"
  "QFileInfo info(name)"
  "QFileDialog dialog"
  "// std::filesystem::remove(path) is not called here"
  "auto [a, b] = pair; // std::ofstream")

set(bad "")
foreach(line IN LISTS offences)
  string(APPEND bad "  ${line};\n")
endforeach()
set(good "")
foreach(line IN LISTS lookalikes)
  string(APPEND good "  ${line};\n")
endforeach()
file(WRITE ${WORK}/src/app/bad.cpp "${bad}")
file(WRITE ${WORK}/src/app/good.cpp "${good}")
file(WRITE ${WORK}/src/platform/storage/files.cpp "${bad}")

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCES=${WORK}/src -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE output)
string(REPLACE "\n" " " output "${output}")
if(result EQUAL 0)
  message(SEND_ERROR "The check passed sources that change files by themselves")
endif()
list(LENGTH offences count)
foreach(number RANGE 1 ${count})
  if(NOT output MATCHES "app/bad\\.cpp:${number} ")
    math(EXPR index "${number} - 1")
    list(GET offences ${index} offence)
    message(SEND_ERROR "Not found: ${offence}")
  endif()
endforeach()
if(output MATCHES "good\\.cpp:|storage/files\\.cpp:")
  message(SEND_ERROR "Found where nothing is: ${output}")
endif()
file(REMOVE_RECURSE ${WORK})
