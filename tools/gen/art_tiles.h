// Mahjong tiles: faces of the three suits, standing backs and wall tiles.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

namespace art {

enum class Suit { Bamboo, Characters, Circles };

// The tile picture at table index 'picIndex' (0-179: five blocks of 36, block b
// for table side b and block 4 for the own hand standing upright; offset 7 a
// standing back, 8 a face-down tile, 9-35 the faces). Null for an index
// without a picture.
QImage DrawTile(int picIndex, QSize size, int scale);

// The face of one tile drawn upright into 'r' (used by other pictures too).
void DrawTileFace(QPainter &p, const QRectF &r, Suit suit, int rank);

// A small upright tile (ivory body, face, shadow) filling 'r'.
void DrawSmallTile(QPainter &p, const QRectF &r, Suit suit, int rank);

// A tile standing upright with a wind character on its face (东 南 西 北),
// filling 'size' from the painter's origin.
void DrawWindTile(QPainter &p, QSizeF size, const QString &wind);

}  // namespace art
