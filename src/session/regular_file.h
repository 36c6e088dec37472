// Local files that anything may have put in place. Reads take only regular
// files, and opening one never blocks (a FIFO, a device or a folder is
// refused instead of waited on). The client's own files (the ones it writes)
// are never reached through a symbolic link: a link at such a name reads as
// absent and is replaced by the next write, never followed, and removing the
// file removes the name only.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <functional>
#include <optional>

namespace mj {

// Whether a symbolic link at the file's own name is followed.
enum class AtLink { Follow, Refuse };

// Opens path read-only when it is a regular file; false for anything else,
// missing included. With AtLink::Refuse a link at the name is refused too.
// Never blocks.
bool OpenRegularFile(QFile &file, const QString &path, AtLink links = AtLink::Follow);

// Something is at path (a dangling link counts) that is not a regular file.
bool IsOtherThanRegularFile(const QString &path);

// The name itself is a regular file (a link to one is not).
bool IsOwnRegularFile(const QString &path);

// At most maxBytes + 1 bytes from the device, read in small pieces: the
// buffer grows with what is there, never to the bound first (one more byte
// than the bound tells the caller the source is larger). Empty on a read
// error, which the device reports.
QByteArray ReadUpTo(QIODevice &device, qsizetype maxBytes);

// The bytes of a file the client only reads (a link to one is followed).
// A missing name reads as no bytes. Nothing when the name holds something
// other than a regular file (a FIFO, a device, a folder), when the file is
// larger than maxBytes (nothing of it read then) or cannot be read; logged.
// Never blocks.
std::optional<QByteArray> ReadRegularFile(const QString &path, qsizetype maxBytes);

// The bytes of one of the client's own files. A missing name and a link
// (never followed, logged) read as no bytes. Nothing when the name holds
// something else (a FIFO, a device, a folder), when the file is larger than
// maxBytes or cannot be read; logged.
std::optional<QByteArray> ReadOwnFile(const QString &path, qsizetype maxBytes);

// Replaces the file with bytes: they go to a new file beside it, which is
// then renamed over the name, so the name ends up a regular file holding all
// of them or is left as it was. A link at the name is replaced, never
// followed; a name that holds anything other than a regular file or a link
// is left alone. A replaced regular file keeps its permissions. False and
// error set when nothing was replaced.
bool ReplaceOwnFile(const QString &path, QByteArrayView bytes, QString *error = nullptr);

// Whether another process with this id runs now (one of another user
// counts). This process itself does not: it has no replacement under way
// before its first save.
bool OtherProcessRunning(qint64 pid);

// Removes what replacements of the file at path that never finished left
// beside it: the new files that ReplaceOwnFile names for that very file
// (and no other name), of processes that no longer run. A link of that name
// goes too (never its target); a folder or anything else of that name stays.
// Meant for the start, before this process saves the file. Returns how many
// names went.
int RemoveStaleReplacements(const QString &path,
                            const std::function<bool(qint64 pid)> &running = OtherProcessRunning);

// Creates a new file holding bytes. False (nothing touched) when anything,
// a dangling link included, already has the name; *taken tells that case
// apart from other failures.
bool CreateOwnFile(const QString &path, QByteArrayView bytes, bool *taken = nullptr, QString *error = nullptr);

// Removes the name: a file, a link (never its target) or a FIFO; a folder is
// left. True when nothing has the name afterwards.
bool RemoveOwnFile(const QString &path);

// A folder of the client's own: made when missing (its parent must exist).
// False, logged, when a link or anything other than a folder has the name.
bool MakeOwnFolder(const QString &path);

}  // namespace mj
