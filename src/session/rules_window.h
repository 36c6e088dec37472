// The rules window: the rules text read whole from "rule.ini" in the
// program folder (plain GBK text), centred over the main window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace mj {

inline const QString kRulesTitle = QStringLiteral("云雀麻将规则");
inline const QString kRulesFileName = QStringLiteral("rule.ini");
// 5055 x 8010 twips.
constexpr QSize kRulesWindowSize{337, 534};
// A rules file larger than this is shown up to this many bytes, so that the
// window lays its text out at once whatever the file holds.
constexpr qint64 kRulesMaxBytes = 32 * 1024;

// The file's text, decoded from GBK; empty when it is missing, empty or not
// a regular file.
QString ReadRulesText(const QString &path);

// The top-left corner that centres a window of 'size' over 'main'.
QPoint CentreOver(const QRect &main, QSize size);

}  // namespace mj
