# Runs the include check on small source trees, each with one include
# planted in one file, and on the real sources; then looks at the shared
# libraries the window-free core programs need. Every wrong answer is listed.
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
check_include(widgets_in_ui      src/platform/ui/Widget.cpp    "#include <QWidget>" accepted)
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

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "boundary:\n  ${text}")
endif()
list(LENGTH programs count)
message(STATUS "boundary: every planted include refused or accepted as it should, the sources pass, ${count} core programs need no Qt Widgets")
