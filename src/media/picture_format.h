// Recognises a picture file by its first bytes, whatever its resource type
// says: some "GIF" resources hold JPEG files.
#pragma once

#include "media/picture_inventory.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace mj {

std::optional<PictureFormat> DetectPictureFormat(QByteArrayView bytes);

// The image-reader format name for a detected format ("gif", "jpeg", "png").
const char *PictureFormatName(PictureFormat format);

// A resource id given as decimal text (surrounding blanks allowed), or -1
// when the text is not a whole number in 0..65535.
int ParseResourceId(const QString &text);

// Makes the pictures in <programDir>/mj-pictures.rcc available under
// ":/pictures". Safe to call more than once; false when the file is missing
// or unreadable.
bool RegisterPictureResources(const QString &programDir);

}  // namespace mj
