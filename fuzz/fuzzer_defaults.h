// Default libFuzzer flags of a target, put before the command line's so that
// a flag given there still wins (libFuzzer keeps the last value of a flag).
// A target names its defaults in its initialisation hook:
//   extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
//     return mj::fuzzing::AddDefaultFlags(argc, argv, {mj::fuzzing::kRareFeatureThreshold});
//   }
#pragma once

#include <initializer_list>
#include <vector>

namespace mj::fuzzing {

// The power schedule stops following a feature as rare once it has been
// seen this often. At libFuzzer's default (255) the rare list of a target
// whose inputs reach thousands of features holds nearly all of them for the
// first thousands of runs, and looking every feature of a run up in it took
// about half of the run's time.
inline constexpr const char *kRareFeatureThreshold = "-entropic_feature_frequency_threshold=32";

// Newly covered functions are not named in the output: naming them starts
// the symbolizer, which took a few hundredths of a short run's time while
// coverage still grew fast. The NEW lines and their figures stay.
inline constexpr const char *kNoFunctionNames = "-print_funcs=0";

inline int AddDefaultFlags(int *argc, char ***argv, std::initializer_list<const char *> flags) {
  static std::vector<char *> args;
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, flags.size(), nullptr);
  std::size_t at = 1;
  for (const char *flag : flags) args[at++] = const_cast<char *>(flag);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  return 0;
}

}  // namespace mj::fuzzing
