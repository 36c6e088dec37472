// Local files that anything may have put in place: only regular files are
// read, and opening one never blocks (a FIFO, a device or a folder is
// refused instead of waited on).
#pragma once

#include <QFile>
#include <QString>

namespace mj {

// Opens path read-only when it is a regular file (after links); false for
// anything else, missing included. Never blocks.
bool OpenRegularFile(QFile &file, const QString &path);

// Something is at path (a dangling link counts) that is not a regular file.
bool IsOtherThanRegularFile(const QString &path);

}  // namespace mj
