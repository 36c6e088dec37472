// What each goods picture shows: the tournament goods (1567-1587), the jade
// exchange catalogue (810-829) and the picture of goods without one (786).
#pragma once

namespace art {

enum class GoodsArt {
  GiftBox, Jade, Trophy, Card, GameCard, Ticket, Cigarettes, Microwave, Cooker, Tablet, MobilePhone, Tv,
  Flask, Kettle, Telephone, UsbStick, Other,
};

GoodsArt GoodsArtOfPicture(int id);

}  // namespace art
