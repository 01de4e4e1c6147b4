# Most of a file's compile time here is spent reading Qt's headers (a file
# that includes <QString> reads some 130,000 lines): each target reads the
# common ones once, from a precompiled header. The sets build on each other,
# as the targets' dependencies do; a target gets only what it links with.
option(LANTROVE_PRECOMPILED_HEADERS "Precompile the common Qt and test headers" ON)

set(LANTROVE_PCH_CORE
  <QByteArray> <QByteArrayView> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QObject> <QString> <QStringList> <QUrl> <QVariant>
  <algorithm> <array> <functional> <memory> <optional> <utility> <vector>)
set(LANTROVE_PCH_GUI ${LANTROVE_PCH_CORE}
  <QApplication> <QClipboard> <QComboBox> <QKeyEvent> <QLabel> <QLineEdit> <QMouseEvent>
  <QPushButton> <QTabWidget> <QTimer> <QWidget> <QWebEngineView>)
set(LANTROVE_PCH_CORE_TESTS ${LANTROVE_PCH_CORE} <gtest/gtest.h> <QTemporaryDir>)
set(LANTROVE_PCH_GUI_TESTS ${LANTROVE_PCH_GUI} <gtest/gtest.h> <QSignalSpy> <QTemporaryDir> <QTest>)

# Which set each target reads; a target that is not built is passed over.
set(LANTROVE_PCH_TARGETS
  lantrove_core CORE
  lantrove_capture_sources CORE
  lantrove_capture_linux CORE
  lantrove_import CORE
  lantrove_gui GUI
  unit_tests CORE_TESTS
  capture_sources_tests CORE_TESTS
  import_tests CORE_TESTS
  lantrove_test_support GUI_TESTS
  window_tests GUI_TESTS
  browser_tests GUI_TESTS
  capture_linux_tests GUI_TESTS)

function(lantrove_precompile_headers)
  if(NOT LANTROVE_PRECOMPILED_HEADERS)
    return()
  endif()
  set(rows ${LANTROVE_PCH_TARGETS})
  while(rows)
    list(POP_FRONT rows target set)
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE ${LANTROVE_PCH_${set}})
    endif()
  endwhile()
endfunction()
