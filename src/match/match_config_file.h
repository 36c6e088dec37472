// The tournament configuration file: an XML document naming the goods
// catalogue (`item`), the per-room stake limits (`room_chip`) and the match
// definitions (`matchinfo`). Read into the tournament records' tables.
//
// The reader never ends the client: a file that is not well-formed, or one
// with a missing entry or attribute, a bad count or a number out of its
// field's range, reads as a failed load (false, no match definitions).
// Internal entities expand within Qt's limit; external ones are never read.
#pragma once

#include "match/match_records.h"
#include "session/xml_file.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace mj {

// The largest configuration file read or downloaded.
constexpr qsizetype kMatchConfigMaxBytes = 4 * 1024 * 1024;

// The goods picture (GIF resource id) of a goods id.
std::int16_t GoodsPicture(std::int32_t id);

// The entry fee as shown ("500金币+2" and the goods name) from its
// description field, looked up in the goods catalogue.
QString BuildExText(const QString &ex, const MatchRecords &m);
// The prize table of a prize field: one row per "|"-separated part.
PrizeTable BuildPrizeTable(const QString &pz, const MatchRecords &m);

// Reads the document into the tables (prices from "pricenorth" when
// direction is 2). AllMatch is emptied first; the goods and stake tables are
// replaced only when the file has their sections. True when the matches
// were read completely; false leaves AllMatch empty.
bool ReadAllMatch(MatchRecords &m, std::int16_t direction, QByteArrayView document);

// Reads the configuration file `MatchFileName` of folder (a regular file,
// not a link, at most kMatchConfigMaxBytes). False, AllMatch empty, when
// the name is blank or no such file is there.
bool GetAllMatch(MatchRecords &m, std::int16_t direction, const QString &folder);

}  // namespace mj
