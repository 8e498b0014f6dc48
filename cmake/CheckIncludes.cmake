# The boundary of the libraries, checked on the sources themselves:
#   - no file under src/ includes a path that climbs out of a folder (".."):
#     a library sees only its own folder and those of the libraries below it
#     through its include path, and "../" would reach around it;
#   - no file of a window-free core folder includes a Qt Widgets header: the
#     module's folder <QtWidgets/...>, its master header, or any header of
#     that folder which the other Qt modules the core uses do not also have
#     (<QWidget>, <QApplication>, <qdialog.h> ...).
# Every violation is listed and the run fails; on success QV_STAMP, when
# given, is touched.
#
#   cmake -DQV_SOURCE_DIR=<tree holding src/> -DQV_CORE_FOLDERS=<a|b|...>
#         -DQV_WIDGETS_DIR=<QtWidgets include folder>
#         -DQV_QT_OTHER_DIRS=<QtGui and QtCore include folders, a|b>
#         [-DQV_STAMP=<file>] -P CheckIncludes.cmake
cmake_minimum_required(VERSION 3.25)

foreach(v QV_SOURCE_DIR QV_CORE_FOLDERS QV_WIDGETS_DIR QV_QT_OTHER_DIRS)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "CheckIncludes.cmake needs -D${v}=...")
  endif()
endforeach()
string(REPLACE "|" ";" core_folders "${QV_CORE_FOLDERS}")
string(REPLACE "|" ";" other_qt_dirs "${QV_QT_OTHER_DIRS}")

file(GLOB widgets_headers RELATIVE ${QV_WIDGETS_DIR} LIST_DIRECTORIES false ${QV_WIDGETS_DIR}/*)
if(NOT widgets_headers)
  message(FATAL_ERROR "no Qt Widgets headers in ${QV_WIDGETS_DIR}")
endif()
# A few headers of the Widgets folder only forward to Qt Gui (qaction.h ...).
foreach(dir ${other_qt_dirs})
  file(GLOB names RELATIVE ${dir} LIST_DIRECTORIES false ${dir}/*)
  if(names)
    list(REMOVE_ITEM widgets_headers ${names})
  endif()
endforeach()

file(GLOB_RECURSE sources ${QV_SOURCE_DIR}/src/*.h ${QV_SOURCE_DIR}/src/*.cpp)
set(violations)
foreach(file ${sources})
  file(RELATIVE_PATH rel ${QV_SOURCE_DIR} ${file})
  set(in_core FALSE)
  foreach(folder ${core_folders})
    string(FIND "${rel}" "${folder}/" at)
    if(at EQUAL 0)
      set(in_core TRUE)
    endif()
  endforeach()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    if(header MATCHES "(^|/)\\.\\.(/|$)")
      list(APPEND violations "${rel}: ${line}: climbs out of its folder")
    elseif(in_core AND (header MATCHES "^QtWidgets(/|$)" OR header IN_LIST widgets_headers))
      list(APPEND violations "${rel}: ${line}: Qt Widgets in a window-free library")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes across the libraries' boundary:\n  ${text}")
endif()
if(DEFINED QV_STAMP)
  file(TOUCH ${QV_STAMP})
endif()
