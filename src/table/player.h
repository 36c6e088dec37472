// The seats' round records.
#pragma once

#include <QString>
#include <cstdint>

namespace mj {

struct Player {
  QString name;
  std::uint8_t seat = 0;  // the seat bit the server numbers this seat by
};

}  // namespace mj
