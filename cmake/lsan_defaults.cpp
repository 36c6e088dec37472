// The sanitizer tree's client carries the tree's leak suppressions and
// sanitizer options itself, so its runs read alike whether the tests,
// tools/run.sh or a shell start it.
#include "lsan_suppressions.h"

extern "C" const char *__lsan_default_suppressions() { return MJ_LSAN_SUPPRESSIONS; }
extern "C" const char *__asan_default_options() { return MJ_ASAN_DEFAULT_OPTIONS; }
