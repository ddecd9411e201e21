# Build speed, kept in one place: precompiled headers of the Qt and standard headers most files
# include (one for Qt Core, one adding Gui and Widgets), each compiled once and reused by every
# library and program of the suite, and unity builds for the largest libraries.
# ccache caches a header's own compile too (its output differs from run to run, so a cached copy
# is what lets the compiles using it hit as well), across clones through CCACHE_BASEDIR; the
# sloppiness it needs is set with the compiler launcher in the top CMakeLists.txt.
# Included once at the end of the top CMakeLists.txt, after every target exists.
#
# Test code builds unoptimised (its compiles take a third less time; the product libraries it
# tests keep their optimisation; benchmarks stay optimised), and every test binary reuses one
# precompiled header of GoogleTest and the common Qt headers.
#
#   -DOMBRIX_PCH=OFF     no precompiled header
#   -DOMBRIX_UNITY=OFF   no unity builds (e.g. to find a compile error in one file)

option(OMBRIX_PCH "Share precompiled headers of the common Qt headers across the listed targets" ON)
option(OMBRIX_UNITY "Unity builds for the libraries listed in cmake/BuildSpeed.cmake" ON)

# The targets that use them: "target:header:n", header being "core" (Qt Core) or "widgets" (Qt Core,
# Gui and Widgets; only for targets that link Qt6::Widgets), n how many sources go into one unity
# file (0: no unity build). Sources that cannot share a unity file (helpers of the same name at file
# scope) are listed in ombrix_unity_skip. Add a target once it builds and its tests pass with it.
set(ombrix_speed_targets
  ombrix_terminal:widgets:8
  ombrix_commserver:widgets:8
  ombrix_link:core:7
  ombrix_mailer:widgets:6
  ombrix_converter:widgets:6
  ombrix_qv:widgets:6
)
# Sources kept out of the unity files: "target:file" pairs, the file relative to the top folder.
set(ombrix_unity_skip
  ombrix_commserver:commserver/CoTrellonServerExIntf.cpp
  ombrix_commserver:commserver/TrellonServerExMain.cpp
  ombrix_commserver:commserver/TrellonServerExProperties.cpp
  ombrix_commserver:commserver/lqt/dm_LQTCom.cpp
  ombrix_commserver:commserver/lqt/uLQTCmdCom.cpp
  ombrix_commserver:commserver/lqt/uLQTCom.cpp
  ombrix_commserver:commserver/lqt/uLQTLineSide.cpp
  ombrix_commserver:commserver/lqt/uLQTModelCmdCom.cpp
  ombrix_commserver:commserver/lqt/uLQTModelParse.cpp
  ombrix_commserver:commserver/lqt/uLQTScreenParse.cpp
  ombrix_commserver:commserver/nrv/dm_NRVCom.cpp
  ombrix_commserver:commserver/nrv/uNRVCmdCom.cpp
  ombrix_commserver:commserver/nrv/uNRVCom.cpp
  ombrix_commserver:commserver/nrv/uNRVData.cpp
  ombrix_commserver:commserver/nrv/uNRVTextInterface.cpp
  ombrix_commserver:commserver/uCmdCom.cpp
  ombrix_commserver:commserver/unt_CommandParser.cpp
  ombrix_link:shared/link/PollingPass.cpp
  ombrix_mailer:mailer/AuditRequests.cpp
  ombrix_mailer:mailer/AuditTrailUpkeep.cpp
  ombrix_mailer:mailer/MessageDispatch.cpp
  ombrix_mailer:mailer/PackagerRun.cpp
  ombrix_mailer:mailer/clsSenderApi.cpp
  ombrix_qv:commserver/qv/uQVComArchives.cpp
  ombrix_qv:commserver/qv/uQVComConfig.cpp
  ombrix_qv:commserver/qv/uQVComZt.cpp
  ombrix_terminal:terminal/commsetup/frmAdjust.cpp
  ombrix_terminal:terminal/commsetup/frmAdvancedCommSetUp.cpp
  ombrix_terminal:terminal/consolereports/frmJqxReports.cpp
  ombrix_terminal:terminal/consolewindows/frmConsole.cpp
  ombrix_terminal:terminal/consolewindows/frmTerminal.cpp
  ombrix_terminal:terminal/tanksetup/TankSetupText.cpp
  ombrix_terminal:terminal/tankwindows/TankPopupText.cpp
)

if(OMBRIX_PCH)
  set(_core <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
            <QObject> <QPointer> <QProcess> <QSet> <QString> <QStringList> <QTimer> <QVariant>
            <QRegularExpression> <algorithm> <functional> <map> <memory> <vector>)
  add_library(ombrix_pch_core OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(ombrix_pch_core PRIVATE Qt6::Core)
  target_precompile_headers(ombrix_pch_core PRIVATE ${_core})
  add_library(ombrix_pch_widgets OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(ombrix_pch_widgets PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(ombrix_pch_widgets PRIVATE ${_core}
    <QApplication> <QWidget> <QLabel> <QPushButton> <QLineEdit> <QComboBox> <QCheckBox>
    <QTreeWidget> <QMenu> <QKeyEvent>)
  set_target_properties(ombrix_pch_core ombrix_pch_widgets PROPERTIES AUTOMOC OFF)
  foreach(entry ${ombrix_speed_targets})
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 t)
    list(GET entry 1 h)
    if(TARGET ${t})
      target_precompile_headers(${t} REUSE_FROM ombrix_pch_${h})
    endif()
  endforeach()
endif()

# Every other library and program of the suite reuses one of the two headers too: "widgets" where
# it links Qt Widgets, directly or through its libraries, else "core".
function(ombrix_links_widgets target out)
  set(_seen)
  set(_todo ${target})
  set(_found OFF)
  while(_todo)
    list(POP_FRONT _todo _t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _t "${_t}")
    if(_t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_t})
    if(_t STREQUAL "Qt6::Widgets")
      set(_found ON)
      break()
    endif()
    if(TARGET ${_t})
      get_target_property(_imported ${_t} IMPORTED)
      if(NOT _imported)
        get_target_property(_libs ${_t} LINK_LIBRARIES)
        if(_libs)
          list(APPEND _todo ${_libs})
        endif()
      endif()
    endif()
  endwhile()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()
# The targets of a folder and of every folder below it, into `out`.
function(ombrix_targets_below dir out)
  get_property(_found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${_subdirs})
    ombrix_targets_below(${d} _below)
    list(APPEND _found ${_below})
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()
function(ombrix_product_pch dir)
  ombrix_targets_below(${dir} _targets)
  foreach(t ${_targets})
    get_target_property(_type ${t} TYPE)
    get_target_property(_pch ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(_type MATCHES "^(EXECUTABLE|STATIC_LIBRARY)$" AND NOT _pch AND NOT t MATCHES "^ombrix_pch_")
      ombrix_links_widgets(${t} _widgets)
      if(_widgets)
        target_precompile_headers(${t} REUSE_FROM ombrix_pch_widgets)
      else()
        target_precompile_headers(${t} REUSE_FROM ombrix_pch_core)
      endif()
    endif()
  endforeach()
endfunction()
if(OMBRIX_PCH)
  foreach(dir shared components commserver terminal poller sitemanager mailer converter launcher tools)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
      ombrix_product_pch(${CMAKE_SOURCE_DIR}/${dir})
    endif()
  endforeach()
endif()

if(OMBRIX_UNITY)
  foreach(entry ${ombrix_speed_targets})
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 t)
    list(GET entry 2 n)
    if(TARGET ${t} AND n GREATER 0)
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${n})
    endif()
  endforeach()
  foreach(entry ${ombrix_unity_skip})
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 t)
    list(GET entry 1 f)
    get_target_property(d ${t} SOURCE_DIR)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${f} DIRECTORY ${d} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endif()

# Test code unoptimised: every target below tests/ but the benchmarks.
function(ombrix_unoptimised_tests dir)
  ombrix_targets_below(${dir} _targets)
  foreach(t ${_targets})
    get_target_property(_type ${t} TYPE)
    if(NOT t MATCHES "^bench_" AND _type MATCHES "EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY")
      target_compile_options(${t} PRIVATE -O0)
    endif()
  endforeach()
endfunction()
# The benchmarks (bench_*) are not part of a plain build, which the test run uses: scripts/bench
# builds them through ombrix_benchmarks. -DOMBRIX_BENCHMARKS_IN_ALL=ON builds them with the rest.
option(OMBRIX_BENCHMARKS_IN_ALL "Build the benchmarks in a plain build" OFF)
function(ombrix_benchmarks_apart dir)
  ombrix_targets_below(${dir} _targets)
  add_custom_target(ombrix_benchmarks)
  foreach(t ${_targets})
    get_target_property(_type ${t} TYPE)
    if(t MATCHES "^bench_" AND _type STREQUAL "EXECUTABLE")
      add_dependencies(ombrix_benchmarks ${t})
      if(NOT OMBRIX_BENCHMARKS_IN_ALL)
        set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL ON)
      endif()
    endif()
  endforeach()
endfunction()
if(TARGET ombrix_testsupport)
  ombrix_benchmarks_apart(${CMAKE_SOURCE_DIR}/tests)
  ombrix_unoptimised_tests(${CMAKE_SOURCE_DIR}/tests)
  # Not QTest: its macros name the test's own folder, which would make the header unusable.
  get_property(_tests GLOBAL PROPERTY OMBRIX_TEST_TARGETS)
  if(OMBRIX_PCH AND _tests)
    add_library(ombrix_pch_tests OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(ombrix_pch_tests PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql GTest::gtest GTest::gmock)
    target_compile_options(ombrix_pch_tests PRIVATE -O0)
    target_precompile_headers(ombrix_pch_tests PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${_core}
      <QTemporaryDir> <QSqlDatabase> <QSqlQuery> <QSqlError> <QApplication> <QWidget> <QLabel>
      <QPushButton> <QLineEdit> <QComboBox> <QCheckBox> <QTreeWidget> <QMenu> <QKeyEvent>)
    set_target_properties(ombrix_pch_tests PROPERTIES AUTOMOC OFF)
    foreach(t ${_tests})
      target_precompile_headers(${t} REUSE_FROM ombrix_pch_tests)
    endforeach()
  endif()
endif()
