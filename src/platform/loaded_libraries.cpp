#include "platform/loaded_libraries.h"

#include <dlfcn.h>
#include <link.h>
#include <string>
#include <vector>

namespace mj {

void KeepLoadedLibrariesToTheEnd() {
  // The names first: the list of loaded objects is locked while it is walked.
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info *info, size_t, void *out) {
        // The program itself has an empty name.
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          static_cast<std::vector<std::string> *>(out)->emplace_back(info->dlpi_name);
        }
        return 0;
      },
      &paths);
  for (const std::string &path : paths) {
    // Found among the loaded objects only (nothing is loaded here) and marked
    // so; the reference this takes is never given back either.
    dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

}  // namespace mj
