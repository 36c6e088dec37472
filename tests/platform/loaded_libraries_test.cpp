// Libraries marked to be kept stay loaded after their last close; one loaded
// after the marking is unloaded by it as usual.
#include "platform/loaded_libraries.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>

namespace mj {
namespace {

bool IsLoaded(const std::string &path) {
  void *handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

TEST(LoadedLibraries, OnlyALibraryLoadedWhenTheyWereMarkedOutlivesItsLastClose) {
  const std::string path = test::BuiltFile(QStringLiteral("plain_library")).toStdString();
  ASSERT_FALSE(path.empty());
  ASSERT_FALSE(IsLoaded(path));
  // Marked before the library is loaded: its last close unloads it. Marked
  // while it is loaded: it stays (and cannot be unloaded again, so this
  // case comes last).
  KeepLoadedLibrariesToTheEnd();
  for (const bool loadedWhenMarked : {false, true}) {
    SCOPED_TRACE(loadedWhenMarked ? "loaded when marked" : "loaded after the marking");
    void *handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    if (loadedWhenMarked) KeepLoadedLibrariesToTheEnd();
    ASSERT_EQ(dlclose(handle), 0);
    EXPECT_EQ(IsLoaded(path), loadedWhenMarked);
  }
}

}  // namespace
}  // namespace mj
