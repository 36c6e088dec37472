/*
 * Finds the running program's folder and reads the key=value list lying there, from which
 * SourceDir and BuiltFile take their values. Folder and list are each looked up once, on first
 * use, and kept for the life of the process. An unreadable link or a missing list aborts the
 * program, while an unknown key just gives an empty string.
 */
#include "support/test_paths.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <limits.h>
#include <unistd.h>

namespace mj::test {
namespace {

// The list the build writes beside the test programs: one key=value a line.
constexpr const char *kListName = "mj-test-paths.txt";

QString ProgramFolder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) {
    std::fprintf(stderr, "test paths: /proc/self/exe cannot be read\n");
    std::abort();
  }
  // readlink adds no terminating zero, so the length is passed along.
  const QString exe = QString::fromLocal8Bit(buf, static_cast<int>(n));
  return exe.left(exe.lastIndexOf(QLatin1Char('/')));
}

const QHash<QString, QString> &List() {
  static const QHash<QString, QString> list = [] {
    QHash<QString, QString> l;
    QFile f(BinDir() + QLatin1Char('/') + QLatin1String(kListName));
    if (!f.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "test paths: %s is missing beside the program\n", kListName);
      std::abort();
    }
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
      const qsizetype eq = line.indexOf(QLatin1Char('='));
      // The first equals sign splits the line: "a=b=c" gives key "a" and value "b=c". Lines
      // without a key are skipped.
      if (eq > 0) l.insert(line.left(eq), line.mid(eq + 1));
    }
    return l;
  }();
  return list;
}

}  // namespace

const QString &BinDir() {
  static const QString dir = ProgramFolder();
  return dir;
}

QString BinPath(const QString &name) { return BinDir() + QLatin1Char('/') + name; }

const QString &SourceDir() {
  static const QString dir = List().value(QStringLiteral("source"));
  return dir;
}

QString SourcePath(const QString &relative) { return SourceDir() + QLatin1Char('/') + relative; }

QString BuiltFile(const QString &key) { return List().value(key); }

}  // namespace mj::test
