// The client's XML data files (the tournament configuration, the jade task
// file) and the numbers in their attributes.
//
// Both files are flat: the document element holds named sections, each
// section named entries, and only attributes carry data. The reader is
// QXmlStreamReader without namespace processing: internal entities expand
// within Qt's limit and external ones are never read. A file that declares a
// GB encoding is decoded here first, so the reading does not depend on the
// encodings the XML reader itself knows.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>
#include <cstdint>
#include <optional>

namespace mj {

// A section of the document element: its attributes and, per name, the
// attributes of its first child element of that name.
struct XmlSection {
  QXmlStreamAttributes attrs;
  QHash<QString, QXmlStreamAttributes> entries;
};

// The sections asked for, each the first child of the document element of
// that name; a name the document lacks has no entry.
using XmlSections = QHash<QString, XmlSection>;

// Reads the sections named in wanted. Empty when the document is not
// well-formed or has no document element (error then tells why).
std::optional<XmlSections> ReadXmlSections(QByteArrayView document, const QStringList &wanted,
                                           QString *error = nullptr);

// Kinds of numbers in the files' attributes.
enum class NumberField { Short, Long };

// A lenient number: blanks, tabs and line breaks anywhere are skipped, the
// reading stops at the first character that cannot continue a number ("&H"
// and "&O" lead hexadecimal and octal numbers), no number reads as 0; then
// rounded half to even. Empty when the result does not fit the field.
std::optional<std::int32_t> LenientNumber(QStringView text, NumberField field);
// A strict number: the whole text (blanks around it allowed) is one number.
std::optional<std::int32_t> StrictNumber(QStringView text, NumberField field);
// The value a lenient reading gives before rounding.
double LenientValue(QStringView text);

}  // namespace mj
