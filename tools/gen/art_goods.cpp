#include "art_goods.h"

#include <array>
#include <cstddef>

namespace art {

GoodsArt GoodsArtOfPicture(int id) {
  using G = GoodsArt;
  // The tournament goods: 1 jade, 2 the entry ticket, 3 cigarettes (the
  // stake), 4 the trophy; further ids have no goods of their own yet.
  switch (id) {
    case 1567: return G::Cigarettes;
    case 1568: return G::Jade;
    case 1569: return G::Ticket;
    case 1571: return G::Trophy;
    default: break;
  }
  // The jade exchange catalogue, row by row.
  static constexpr std::array<G, 20> kCatalogue = {
      G::Card,     G::Card,   G::Cooker,   G::Microwave, G::Tablet,    G::Tv,     G::MobilePhone,
      G::GameCard, G::Card,   G::Card,     G::Card,      G::GameCard,  G::GiftBox, G::GiftBox,
      G::GiftBox,  G::Flask,  G::Kettle,   G::Telephone, G::UsbStick,  G::UsbStick,
  };
  if (id >= 810 && id <= 829) return kCatalogue[static_cast<std::size_t>(id - 810)];
  return G::Other;
}

}  // namespace art
