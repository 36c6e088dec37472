#include "art.h"

namespace art {

QImage Draw(int, QSize, int) { return {}; }

std::vector<QImage> DrawFrames(int, QSize, int) { return {}; }

}  // namespace art

namespace art {

QImage DrawNamed(const QString &, QSize, int) { return {}; }

}  // namespace art
