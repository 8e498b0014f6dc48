# Runs the include check on small source trees, each with one include
# planted in one file, and on the real sources; then looks at the shared
# libraries the window-free core programs need, and at what the two roads of
# banner-export start and load when they run. Every wrong answer is listed.
cmake_minimum_required(VERSION 3.25)

set(failures)

# The check on a tree holding one file with the given line; expected is
# "refused" or "accepted".
function(check_include name file line expected)
  set(tree ${QV_WORK}/${name})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${file} "#include <QString>\n${line}\n\nint planted = 0;\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DQV_SOURCE_DIR=${tree} -DQV_CORE_FOLDERS=${QV_CORE_FOLDERS}
            -DQV_WIDGETS_DIR=${QV_WIDGETS_DIR} -DQV_QT_OTHER_DIRS=${QV_QT_OTHER_DIRS} -P ${QV_CHECKER}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "refused" AND rc EQUAL 0)
    set(failures ${failures} "${name}: ${file} with '${line}' was accepted" PARENT_SCOPE)
  elseif(expected STREQUAL "accepted" AND NOT rc EQUAL 0)
    set(failures ${failures} "${name}: ${file} with '${line}' was refused: ${err}" PARENT_SCOPE)
  endif()
endfunction()

# Includes that climb out of a folder, anywhere under src/.
check_include(up_from_editor     src/editor/Up.cpp             "#include \"../document/Banner.h\"" refused)
check_include(up_in_angles       src/platform/system/Up.h      "#include <../x.h>" refused)
check_include(up_in_the_middle   src/pictures/Middle.cpp       "#include \"gif/../document/Banner.h\"" refused)
check_include(up_spaced          src/app/Spaced.cpp            "  #  include \"../editor/Mainform.h\"" refused)
# Qt Widgets in the window-free core, in each way it can be written.
check_include(widgets_folder     src/gif/Folder.h              "#include <QtWidgets/QWidget>" refused)
check_include(widgets_module     src/platform/system/Module.cpp "#include <QtWidgets>" refused)
check_include(widgets_class      src/document/App.cpp          "#include <QApplication>" refused)
check_include(widgets_lower_case src/platform/graphics/Low.cpp "#include <qdialog.h>" refused)
check_include(widgets_quoted     src/compositions/Quoted.cpp   "#include \"QWidget\"" refused)
check_include(widgets_dialog     src/animation/Box.cpp         "#include <QMessageBox>" refused)
# What the boundary allows.
check_include(own_folders        src/document/Own.cpp          "#include \"document/Banner.h\"" accepted)
check_include(gui_in_core        src/compositions/Gui.cpp      "#include <QGuiApplication>" accepted)
check_include(gui_module_in_core src/animation/GuiModule.cpp   "#include <QtGui/QImage>" accepted)
check_include(shared_with_gui    src/gif/Action.cpp            "#include <qaction.h>" accepted)
check_include(commented_out      src/pictures/Comment.cpp      "// #include <QWidget>" accepted)
check_include(widgets_in_ui      src/ui/Widget.cpp             "#include <QWidget>" accepted)
check_include(widgets_in_editor  src/editor/Dialog.cpp         "#include <QtWidgets/QDialog>" accepted)

# The real sources.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DQV_SOURCE_DIR=${QV_SOURCE_DIR} -DQV_CORE_FOLDERS=${QV_CORE_FOLDERS}
          -DQV_WIDGETS_DIR=${QV_WIDGETS_DIR} -DQV_QT_OTHER_DIRS=${QV_QT_OTHER_DIRS} -P ${QV_CHECKER}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  list(APPEND failures "the sources: ${err}")
endif()

# The core programs at run time.
string(REPLACE "|" ";" programs "${QV_CORE_PROGRAMS}")
foreach(program ${programs})
  execute_process(COMMAND ${QV_READELF} -d ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE dynamic)
  if(NOT rc EQUAL 0)
    list(APPEND failures "${program}: readelf failed")
  elseif(NOT dynamic MATCHES "libQt6Gui")
    list(APPEND failures "${program}: no Qt Gui among its libraries, so the look proves nothing")
  elseif(dynamic MATCHES "libQt6Widgets")
    list(APPEND failures "${program}: needs Qt Widgets")
  endif()
endforeach()

# The roads of banner-export at run time: a small banner made by each. The
# dynamic loader, asked through LD_DEBUG, names every program the road starts
# (the launcher, then the program it replaces itself with) and every library
# it loads, the Qt plugins included. Sets <road>_programs (the programs'
# paths, in order) and <road>_objects (the libraries' names).
function(run_road road)
  set(gif ${QV_WORK}/${road}.gif)
  file(REMOVE ${gif})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            ${QV_BANNER_EXPORT} ${gif} --composition 1 --size 60x20 ${ARGN}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE log)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${gif})
    set(failures ${failures} "the ${road} road of banner-export made no banner (${rc})" PARENT_SCOPE)
  endif()
  string(REGEX MATCHALL "initialize program: [^\n]*" lines "${log}")
  list(TRANSFORM lines REPLACE "^initialize program: " "")
  set(${road}_programs ${lines} PARENT_SCOPE)
  string(REGEX MATCHALL "file=[^ \n\[]+" lines "${log}")
  list(TRANSFORM lines REPLACE "^file=" "")
  list(REMOVE_DUPLICATES lines)
  set(${road}_objects ${lines} PARENT_SCOPE)
endfunction()

function(check_road road expected)
  set(names)
  foreach(program ${${road}_programs})
    get_filename_component(name ${program} NAME)
    list(APPEND names ${name})
  endforeach()
  if(NOT names STREQUAL expected)
    list(JOIN names ", " started)
    list(JOIN expected ", " wanted)
    set(failures ${failures} "the ${road} road started ${started} instead of ${wanted}" PARENT_SCOPE)
  endif()
endfunction()

run_road(window_free --no-window)
check_road(window_free "banner-export;banner-export-core")
foreach(program ${window_free_programs})
  execute_process(COMMAND ${QV_READELF} -d ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE dynamic)
  if(NOT rc EQUAL 0)
    list(APPEND failures "${program}: readelf failed")
  elseif(dynamic MATCHES "libQt6Widgets")
    list(APPEND failures "the window-free road started ${program}, which needs Qt Widgets")
  endif()
  # The launcher links no Qt at all.
  get_filename_component(name ${program} NAME)
  if(name STREQUAL "banner-export" AND dynamic MATCHES "libQt6")
    list(APPEND failures "${program} needs a Qt library")
  endif()
endforeach()
foreach(object ${window_free_objects})
  if(object MATCHES "libQt6Widgets")
    list(APPEND failures "the window-free road loaded ${object}")
  endif()
endforeach()
# The window road, seen the same way, loads Qt Widgets: the look at the
# window-free road's libraries would have seen them.
run_road(window)
check_road(window "banner-export;banner-export-window")
if(NOT window_objects MATCHES "libQt6Widgets")
  list(APPEND failures "the window road loaded no Qt Widgets, so the look at the window-free road proves nothing")
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "boundary:\n  ${text}")
endif()
list(LENGTH programs count)
message(STATUS "boundary: every planted include refused or accepted as it should, the sources pass, ${count} core programs need no Qt Widgets, the window-free road of banner-export starts and loads none")
