// The logging category of the tournament and stake subsystem ("mj.match"),
// shared by its decoders, lists, rooms and module.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMatch)
