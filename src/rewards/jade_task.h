// The jade task file "jadetask.xml" of the program folder: jade levels and
// jade tasks, read at start-up and each time the table is left.
//
// The document element holds a "rank" section (attribute "n", the levels
// "lvl1".."lvlN" with "color" and "mutiple") and a "task" section
// (attribute "n", the tasks "task_1".."task_N" with "id", "des", "des2" and
// "prize", items "a:b" separated by ";"). Entry 0 of either table is never
// filled. Nothing in the file can end the client: a bad count leaves its
// table at the one empty entry, a bad level or task leaves its own entry
// empty (both logged), a file that is missing, not well-formed or too large
// leaves both tables empty.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace mj {

struct JadeRank {
  std::uint8_t lvl = 0;
  std::int32_t color = 0;
  std::uint8_t mutiple = 0;
  bool operator==(const JadeRank &) const = default;
};

struct JadeTask {
  std::int32_t id = 0;
  QString des;
  QString des2;
  std::vector<std::int32_t> prizeA;
  std::vector<std::int32_t> prizeB;
  std::int16_t prizeCount = 0;
  bool operator==(const JadeTask &) const = default;
};

struct JadeTables {
  std::vector<JadeRank> JadeRanks = std::vector<JadeRank>(1);
  std::vector<JadeTask> JadeTasks = std::vector<JadeTask>(1);
};

// The largest jade task file read.
constexpr qsizetype kJadeTaskMaxBytes = 1024 * 1024;
constexpr const char *kJadeTaskFileName = "jadetask.xml";

// Reads the tables from a document.
JadeTables ReadJadeTask(QByteArrayView document);
// Reads the tables from the file at path (a regular file, at most
// kJadeTaskMaxBytes); no such file gives the empty tables.
JadeTables GetJadeTask(const QString &path);

// The jade task panel's state: the panel stays hidden (nothing on the
// table shows it), and the list of tasks done is emptied every round.
struct JadeTaskPanel {
  bool visible = false;
  QStringList done = QStringList(QString());
  int doneCount = 0;
  void Reset() {
    visible = false;
    done = QStringList(QString());
    doneCount = 0;
  }
};

}  // namespace mj
