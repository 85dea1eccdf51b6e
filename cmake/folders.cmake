# The folders of src/, top to bottom. A folder may include only itself and those before it.
set(DRAVEX_FOLDERS
    platform objectmodel propertyui datafiles model equations report analysis database app)

# Where Qt may be used: platform/qt/ and each folder's ui/.
set(DRAVEX_QT_ROOM "(^|/)(ui|qt)/")

# Lists the files below `directory`, those outside a Qt room in `plain`, the others in `with_qt`.
function(dravex_find_sources directory plain with_qt)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${directory}
       ${directory}/*.cpp ${directory}/*.h)
  set(inside ${files})
  list(FILTER files EXCLUDE REGEX ${DRAVEX_QT_ROOM})
  list(FILTER inside INCLUDE REGEX ${DRAVEX_QT_ROOM})
  list(TRANSFORM files PREPEND ${directory}/)
  list(TRANSFORM inside PREPEND ${directory}/)
  set(${plain} ${files} PARENT_SCOPE)
  set(${with_qt} ${inside} PARENT_SCOPE)
endfunction()
