// Where the test programs find the build's programs and the checkout's
// files. They are looked up when a test runs, not built into the programs,
// so a clone in another folder compiles the same test objects (and the
// build cache serves them).
#pragma once

#include <QString>

namespace mj::test {

// The folder of the running program: the build's bin/ for the tests and
// the benchmarks.
const QString &BinDir();
// A file or program of the build's bin/ ("mj-table", "rule.ini").
QString BinPath(const QString &name);
// The checkout's top folder.
const QString &SourceDir();
// A file of the checkout, relative to its top folder ("tools/scripts/demo.script").
QString SourcePath(const QString &relative);
// A file the build made outside bin/, by its key in the build's list
// (props_plugin, foreign_plugin, plain_library, multimedia_module,
// web_view_module, leak_probe); empty when this tree builds no such file.
QString BuiltFile(const QString &key);

}  // namespace mj::test
