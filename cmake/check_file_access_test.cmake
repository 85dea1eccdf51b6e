# Shows that check_file_access.cmake finds every way to reach a file in objects outside
# platform/storage, nothing in objects that only look like they do or that may, and nothing in the
# program.
# Run as: cmake -DCHECK=<check_file_access.cmake> -DNM=<nm> -DOFFENCES=<objects> -DALLOWED=<objects>
#               -DPROGRAM=<objects> -P check_file_access_test.cmake
# where each <objects> is a file naming one object a line.
cmake_minimum_required(VERSION 3.25)

# Runs the check on the objects that `list` names; sets `failed` and the `output`, in one line.
function(run_check list failed output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DNM=${NM} -DOBJECTS=${list} -P ${CHECK}
                  RESULT_VARIABLE result ERROR_VARIABLE text)
  # Messages come wrapped to the width of a terminal.
  string(REGEX REPLACE "[ \t\n]+" " " text "${text}")
  if(result EQUAL 0)
    set(${failed} FALSE PARENT_SCOPE)
  else()
    set(${failed} TRUE PARENT_SCOPE)
  endif()
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

run_check(${OFFENCES} failed output)
if(NOT failed)
  message(SEND_ERROR "The check passed objects that reach files by themselves")
endif()
file(STRINGS ${OFFENCES} offences)
foreach(object IN LISTS offences)
  # Named as the check names it, after its source.
  string(REGEX REPLACE "^.*/CMakeFiles/[^/]+\\.dir/(\\./)?(.+)\\.o$" "\\2" name "${object}")
  string(FIND "${output}" " ${name} reaches a file outside platform/storage through: " at)
  if(at EQUAL -1)
    message(SEND_ERROR "Not found: ${name}")
  endif()
endforeach()

run_check(${ALLOWED} failed output)
if(failed)
  message(SEND_ERROR "Found where nothing is, or may be: ${output}")
endif()

run_check(${PROGRAM} failed output)
if(failed)
  message(SEND_ERROR "The program's own code does not pass: ${output}")
endif()
