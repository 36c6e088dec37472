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

// What the client keeps of a file, sized to what its tables and windows can
// ever show. A file that holds more keeps the first entries (entries past
// the bound are not read at all) and the load logs once what it dropped.
constexpr int kConfigMaxMatches = 256;    // the match list names 18 at a time
constexpr int kConfigMaxGoods = 256;      // an owned-goods frame names 42
constexpr int kConfigMaxRoomChips = 257;  // room levels 0 to 255 and "other"
constexpr int kConfigMaxPrizeRows = 64;   // the detail box's prize lines
constexpr int kConfigMaxItems = 64;       // items read of a fee or a prize row
constexpr int kConfigMaxText = 256;       // characters of a text as read
constexpr int kConfigMaxLineText = 64;    // characters of a fee or prize text built for one line

// What a load dropped to stay within the bounds above.
struct ConfigCuts {
  bool matches = false;
  bool goods = false;
  bool roomChips = false;
  bool prizeRows = false;
  bool items = false;
  bool texts = false;
  bool Any() const { return matches || goods || roomChips || prizeRows || items || texts; }
};

// The goods picture (GIF resource id) of a goods id.
std::int16_t GoodsPicture(std::int32_t id);

// The entry fee as shown ("500金币+2" and the goods name) from its
// description field, looked up in the goods catalogue.
QString BuildExText(QStringView ex, const MatchRecords &m, ConfigCuts *cuts = nullptr);
// The prize table of a prize field: one row per "|"-separated part, the
// first kConfigMaxPrizeRows of them.
PrizeTable BuildPrizeTable(QStringView pz, const MatchRecords &m, ConfigCuts *cuts = nullptr);

// Reads the document into the tables (prices from "pricenorth" when
// direction is 2). AllMatch is emptied first; the goods and stake tables are
// replaced only when the file has their sections. True when the matches
// were read completely (up to kConfigMaxMatches); false leaves AllMatch
// empty.
bool ReadAllMatch(MatchRecords &m, std::int16_t direction, QByteArrayView document);

// Reads the configuration file `MatchFileName` of folder (a regular file,
// not a link, at most kMatchConfigMaxBytes). False, AllMatch empty, when
// the name is blank or no such file is there.
bool GetAllMatch(MatchRecords &m, std::int16_t direction, const QString &folder);

}  // namespace mj
