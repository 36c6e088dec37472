// The inventory of the client's picture resources: which ids exist, in which
// format, at which device-independent size. The generator draws from this
// table and the tests check the built resources against it, so a size is
// chosen in exactly one place.
#pragma once

#include <QString>
#include <span>
#include <vector>

namespace mj {

enum class PictureFormat { Gif, Jpeg, Png };

struct PictureEntry {
  int first;   // first id of the row
  int last;    // last id of the row (inclusive)
  int width;   // device-independent pixels
  int height;
  PictureFormat format;
  int frames;  // frames of an animated GIF (1 = still)
  int cellsX;  // sprite-sheet grid (PNG sheets only; 1 x 1 otherwise)
  int cellsY;
  const char *label;  // short caption for placeholder pictures (UTF-8)
};

// Every row of the inventory, ordered by id.
std::span<const PictureEntry> PictureInventory();

// The row holding id, or nullptr when there is no such picture.
const PictureEntry *FindPicture(int id);

// The resource type name of a picture: "CUSTOM" for the PNG sheets, "GIF"
// for every other (JPEG pictures are stored under "GIF" too).
QString PictureResourceType(const PictureEntry &entry);

// Path of a picture inside the registered resources: ":/pictures/<type>/<id>"
// for scale 1 and ":/pictures/<type>/<id>@2x" for scale 2.
QString PictureResourcePath(const QString &type, int id, int scale);

// Name of the binary resource file beside the program.
inline constexpr const char *kPictureResourceFile = "mj-pictures.rcc";

}  // namespace mj
