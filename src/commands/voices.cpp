#include "commands/voices.h"

#include <algorithm>
#include <cmath>

namespace mj {

namespace {

struct VoiceCodes {
  const char *lang;
  const char *kind;
};
constexpr VoiceCodes kFemale[6] = {{"27", "10"}, {"27", "20"}, {"27", "20"}, {"27", "10"}, {"27", "20"}, {"27", "20"}};
constexpr VoiceCodes kMale[5] = {{"27", "10"}, {"27", "20"}, {"27", "10"}, {"27", "20"}, {"27", "10"}};

// A slot drawn from 0 .. count - 1; a taken one gives way to the first free
// slot (it stays when every slot is taken).
int DrawSlot(std::array<std::int16_t, 6> &used, int count, const std::function<double()> &random) {
  const double r = random ? random() : 0.0;
  int j = std::clamp(static_cast<int>(std::floor(count * r)), 0, count - 1);
  if (used[static_cast<std::size_t>(j)] != 0) {
    for (int k = 0; k < 6; ++k) {
      if (used[static_cast<std::size_t>(k)] == 0) {
        j = k;
        break;
      }
    }
  }
  used[static_cast<std::size_t>(j)] = -1;
  return j;
}

}  // namespace

std::array<int, 4> AssignVoices(std::array<UserDetail, 4> &detail, CommandState &c,
                                const std::function<double()> &random) {
  c.MaleVoiceUsed.fill(0);
  c.FemaleVoiceUsed.fill(0);
  std::array<int, 4> seatSlot{-1, -1, -1, -1};
  for (std::size_t i = 0; i < 4; ++i) {
    UserDetail &d = detail[i];
    if (d.sex == 0) {
      const int j = DrawSlot(c.FemaleVoiceUsed, 6, random);
      if (j == 1) c.FemaleVoiceUsed[3] = -1;
      seatSlot[i] = j;
      d.voiceLang = QString::fromLatin1(kFemale[j].lang);
      d.voiceKind = QString::fromLatin1(kFemale[j].kind);
    } else if (d.sex == 1) {
      const int j = DrawSlot(c.MaleVoiceUsed, 5, random);
      seatSlot[i] = j;
      // Slot 5 is never drawn for men but may be the first free one.
      const VoiceCodes &v = j < 5 ? kMale[j] : kMale[0];
      d.voiceLang = QString::fromLatin1(v.lang);
      d.voiceKind = QString::fromLatin1(v.kind);
    }
  }
  for (std::size_t i = 0; i < 4; ++i) {
    c.SeatVoiceKind[i] = detail[i].voiceKind;
    detail[i].voiceNo = 2;
  }
  return seatSlot;
}

}  // namespace mj
