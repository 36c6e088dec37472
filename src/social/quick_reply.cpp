/*
 * Reads the phrase lists from an ini file and sends a chosen phrase to the table. Phrases are
 * numbered from 1 in the file and in the frame but indexed from 0 in the lists. The frame carries
 * kind and number, while ChatText carries the readable line.
 */
#include "social/quick_reply.h"

#include "session/client_data.h"
#include "session/ini_file.h"

#include <QFileInfo>
#include <algorithm>

namespace mj {

int LeadingNumber(const QString &text) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
  long long n = 0;
  for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
    // Capping at every step keeps a long run of digits from overflowing: 99999999 stays at
    // 1000000. "12x" stops at the x and gives 12, and a lone sign gives 0.
    n = std::min<long long>(n * 10 + (t[i].unicode() - u'0'), 1000000);
  }
  return static_cast<int>(negative ? -n : n);
}

namespace {

QStringList ReadList(const classIniFile &ini, const QString &section) {
  QStringList list;
  // A num of "300" reads 255 phrases, and "-2" or an absent number reads none.
  const int n = std::clamp(LeadingNumber(ini.GetIniKey(section, QStringLiteral("num"))), 0, kMaxPhrases);
  for (int i = 1; i <= n; ++i) list.append(ini.GetIniKey(section, QString::number(i)));
  return list;
}

}  // namespace

PhraseLists LoadChatPhrases(const QString &path) {
  PhraseLists lists;
  if (!QFileInfo(path).isFile()) return lists;
  classIniFile ini;
  ini.INIFileName(path);
  lists.List1 = ReadList(ini, QStringLiteral("Phrase1"));
  lists.List2 = ReadList(ini, QStringLiteral("Phrase2"));
  return lists;
}

QString PhraseVoiceCode(const UserDetail &own, int number) {
  // Language "27", kind "30", sex 1, voice number 2 and phrase 7 give "v2730120107".
  return QStringLiteral("v") + own.voiceLang + own.voiceKind + QString::number(own.sex) +
         QString::number(own.voiceNo) + QStringLiteral("01") + QStringLiteral("%1").arg(number, 2, 10, QChar(u'0'));
}

bool SendPhrase(ClientData &d, const PhraseLists &lists, int list, int index, const QString &chatBoxText) {
  // Any list value other than 1 selects the second list, here and for the kind below.
  const QStringList &phrases = list == 1 ? lists.List1 : lists.List2;
  if (d.session.LoggedIn == 0 || index < 0 || index >= phrases.size()) return false;
  MsgInfo info;
  info.cmd = 19;
  info.seat = d.custom[0].seat;
  info.Value[0] = static_cast<std::int16_t>(list == 1 ? 1 : 2);
  info.Value[3] = static_cast<std::int16_t>(index + 1);
  WhisperState &w = d.whisper;
  const QString &own = d.Detail[0].username;
  if (!w.WhisperPrefix.isEmpty() && chatBoxText.contains(w.WhisperPrefix)) {
    info.Value[1] = w.WhisperSeat;
    d.ChatText = own + w.WhisperPrefix.mid(1) + phrases[index];
  } else {
    d.ChatText = own + QStringLiteral("说道: ") + phrases[index];
  }
  // Cleared only now, because both the seat and the text above depend on the prefix.
  w.WhisperPrefix.clear();
  SendMsg(d, info);
  return true;
}

}  // namespace mj
