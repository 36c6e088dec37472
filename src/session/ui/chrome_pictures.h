// Where the chrome and the side windows take their pictures from: GIF
// resources by id and the windows' own design pictures by name. A null
// picture means the widget draws its plain look instead.
#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

namespace mj {

struct ChromePictures {
  std::function<QPixmap(int gifId)> gif;
  std::function<QPixmap(const QString &name)> named;
  // Whether there is a design picture of that name, without decoding it;
  // unset, the picture is decoded to find out.
  std::function<bool(const QString &name)> hasNamed = {};

  QPixmap Gif(int id) const { return gif ? gif(id) : QPixmap(); }
  QPixmap Named(const QString &name) const { return named ? named(name) : QPixmap(); }
  bool HasNamed(const QString &name) const { return hasNamed ? hasNamed(name) : !Named(name).isNull(); }
};

// The design pictures the chrome asks for by name.
namespace chrome_picture {
inline const QString kTitleSkin = QStringLiteral("TitleSkin");  // 46 x 220
// Title buttons: elements 1 normal, 2 mouse-over, 3 pressed (16 x 16).
inline QString CloseButton(int element) { return QStringLiteral("CloseBtn%1").arg(element - 1); }
inline QString MinButton(int element) { return QStringLiteral("MinBtn%1").arg(element - 1); }
inline const QString kPlayerCard = QStringLiteral("CardBg");  // 220 x 330
inline const QString kExitDialog = QStringLiteral("DlgExitBg");
inline const QString kOtherExitDialog = QStringLiteral("DlgOtherExitBg");
inline const QString kReconnectDialog = QStringLiteral("DlgReconnectBg");
inline const QString kRulesWindow = QStringLiteral("RuleBg");
inline const QString kOtherExitOk = QStringLiteral("DlgOK0");          // 70 x 30
inline const QString kOtherExitCancel = QStringLiteral("DlgCancel0");  // 70 x 30
}  // namespace chrome_picture

// The dialog buttons' GIF resources (DlgPicId 0 and 2).
constexpr int kDlgOkGif = 130;
constexpr int kDlgCancelGif = 132;

// The layered windows' constant alpha.
constexpr double kSideWindowOpacity = 200.0 / 255.0;

}  // namespace mj
