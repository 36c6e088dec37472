// Finished artwork for the picture generator. The generator asks this module
// first and draws a labelled placeholder for whatever it does not (yet) draw.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

namespace art {

// Draws picture 'id' of the inventory at 'size' device-independent pixels
// times 'scale' (1, or 2 for high-density screens): an ARGB32 image of
// size * scale pixels, transparent outside the picture's shape, the same on
// every call. A null image means this module has no art for the id; the tile
// ids at block offsets 0-6 (201-207, 237-243, ...) never have a picture.
// Animated ids give their first frame. The PNG sprite sheets 801-805 are
// drawn whole at the sheet size (cells as the sprite-sheet control cuts them).
// The member badges 900-923 are stills: level v blinks through the four ids
// 896 + 4v to 899 + 4v.
QImage Draw(int id, QSize size, int scale);

// The frames of an animated picture, in order: 420 (13 frames) and the
// emoticons 668-685 (5, 7, 9, ... 43 frames: the counts of the inventory;
// each loops without a seam). Empty for other ids.
std::vector<QImage> DrawFrames(int id, QSize size, int scale);

// How long each frame of an animated id stays, in milliseconds (0 for an id
// without frames).
int FrameDelayMs(int id);

}  // namespace art

namespace art {

// Pictures that have no inventory id: the windows' own design-time pictures.
// A null image means no art. The names and their design sizes:
//   Pic1          1024 x 768  the table surface (felt, wooden rim, centre mark)
//   Pic2           800 x 600  the table surface for small screens
//   TitleSkin       46 x 220  the window frame skin: 8-pixel corners and edges,
//                             a 20-pixel title band on top (stretched in pieces)
//   CloseBtn0..2    16 x 16   the close button: normal, mouse-over, pressed
//   MinBtn0..2      16 x 16   the minimise button: normal, mouse-over, pressed
//   CardBg         220 x 330  the player card's background
//   DlgExitBg      300 x 150  background of the exit question
//   DlgOtherExitBg 300 x 150  background of the other-player-left notice
//   DlgReconnectBg 300 x 150  background of the reconnect dialog
//   DlgOK0..1       70 x 30   the other-exit dialog's OK: normal, mouse-over
//   DlgCancel0..1   70 x 30   its cancel: normal, mouse-over
//   Time_Img        40 x 40   the countdown clock beside the digits
//   OK              64 x 32   the ready mark of a seat
//   Bank            55 x 31   the goods (storage) button's design picture
//   Lbchat          25 x 33   the chat-log button
//   PicLocal        96 x 18   a video tool strip
//   imgBeishu       48 x 48   the multiplier badge (倍)
//   Imgwealth       48 x 48   the wealth badge (财)
//   Host            36 x 36   the banker's mark (庄)
//   WindTile0..3    36 x 50   a standing tile showing the wind of seat index
//                             0-3 (北 西 南 东), turned up as the seats are taken
//   Speak0..3      160 x 90   the chat speech bubble of table side 0-3 (tail
//                             towards the seat: down, left, up, right)
//   MoHe           124 x 107  the frame of the special tiles (command 8)
//   ImgKuang       170 x 135  a video frame of another seat
//   Bird            82 x 80   the advertisement corner picture
//   ImgShuffle     400 x 80   the seat-change band: opaque, its top band
//                             empty for the client's caption
//   Img_bg         150 x 150  the glow behind the central animation
//   imgLocation    394 x 39   the strip behind the table's chat-tool buttons
//   Picture_ani1..3 111 x 133 the start countdown's pictures: 3, 2, 1
//   Pic_matchDetail, Pic_sortDetail, LMatchShow, GoodsBg, Pic_prize,
//   Pic_buy, Pic_chipinfo, Pic_prizesort, Pic_Jadetask, PanelClose0..1: the tournament
//   and stake panels (sizes and layout in art_panels.h)
// A size other than the design size draws the same picture at that size.
QImage DrawNamed(const QString &name, QSize size, int scale);

struct NamedPicture {
  QString name;
  QSize size;  // design size in device-independent pixels
};
// Every name DrawNamed draws, with its design size.
const std::vector<NamedPicture> &NamedPictures();

}  // namespace art
