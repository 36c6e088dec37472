// The enlarged video windows for tests: which are open, and every call.
#pragma once

#include "social/video_windows.h"

#include <QStringList>
#include <array>
#include <tuple>
#include <vector>

namespace mj::testing {

class FakeVideoWindows : public VideoWindowsPort {
 public:
  std::array<bool, 4> open{};
  QStringList calls;  // "open 1", "close 2"
  std::vector<std::tuple<int, QByteArray, bool>> draws;
  bool Visible(int w) const override { return open[static_cast<std::size_t>(w)]; }
  void Open(int w) override {
    open[static_cast<std::size_t>(w)] = true;
    calls << QStringLiteral("open %1").arg(w);
  }
  void Close(int w) override {
    open[static_cast<std::size_t>(w)] = false;
    calls << QStringLiteral("close %1").arg(w);
  }
  void Draw(int w, const QByteArray &frame, bool raise) override { draws.emplace_back(w, frame, raise); }
};

}  // namespace mj::testing
