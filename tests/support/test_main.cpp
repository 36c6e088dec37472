// Test entry point shared by every test program.
//
// Each test process gets a private runtime folder (mode 0700) so tests that
// run in parallel never share a lock file or a local socket.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#ifdef MJ_TEST_GUI
#include "session/ui/web_ad_pane.h"
#include "support/still_pictures.h"

#include <QApplication>
using TestApp = QApplication;
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif

#ifdef MJ_SANITIZER_TREE
#include "lsan_suppressions.h"

// The tree's suppressions and options, the same the client carries.
extern "C" const char *__lsan_default_suppressions() { return MJ_LSAN_SUPPRESSIONS; }
extern "C" const char *__ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
extern "C" const char *__asan_default_options() { return MJ_ASAN_DEFAULT_OPTIONS; }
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
#ifdef MJ_SANITIZER_TREE
  // The programs the end-to-end tests start are sanitizer builds too; what
  // they hold at exit is not what those tests check.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
  setenv("MJ_SANITIZER_TREE", "1", 1);
#endif

  int rc = 0;
  {
#ifdef MJ_TEST_GUI
    mj::WebAdPane::PrepareBeforeApplication();
#endif
    TestApp app(argc, argv);
#ifdef MJ_TEST_GUI
    // A run that takes pictures for docs/ holds the blinking and scrolling
    // parts still, so its pictures come out the same every time.
    std::unique_ptr<mj::test::StillPictures> still;
    if (mj::test::TakesPictures()) still = std::make_unique<mj::test::StillPictures>();
#endif
    rc = RUN_ALL_TESTS();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}
