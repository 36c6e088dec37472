/*
 * Defines the logging category once for all users of its declaration.
 */
#include "match/match_log.h"

Q_LOGGING_CATEGORY(lcMatch, "mj.match")
