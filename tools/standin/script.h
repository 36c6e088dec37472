// Reading a stand-in script: one step per line, '#' starts a comment.
// The format is described in README.md beside this file.
#pragma once

#include "steps.h"

#include <QString>

namespace mj::standin {

struct ParsedScript {
  StepList steps;
  int errorLine = 0;  // 1-based line of the first error
  QString error;      // empty when the script is sound
  bool ok() const { return error.isEmpty(); }
};

ParsedScript ParseScript(const QString &text);

}  // namespace mj::standin
