// Test entry point shared by every test program.
//
// Each test process gets a private runtime folder (mode 0700) so tests that
// run in parallel never share a lock file or a local socket.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef MJ_TEST_GUI
#include <QApplication>
using TestApp = QApplication;
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);

  std::string tmpl = (std::filesystem::temp_directory_path() / "mj-test-XXXXXX").string();
  char *dir = mkdtemp(tmpl.data());
  if (dir == nullptr) {
    return 2;
  }
  setenv("XDG_RUNTIME_DIR", dir, 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);

  int rc = 0;
  {
    TestApp app(argc, argv);
    rc = RUN_ALL_TESTS();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}
