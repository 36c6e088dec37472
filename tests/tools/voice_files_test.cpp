// The generated sounds: every voice the client assigns has a spoken file for
// each tile and claim, and every file is a PCM wave file that a sound effect
// can play (RIFF/WAVE, a PCM format chunk, a non-empty data chunk that lies
// inside the file).
#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// What ReadWave found. ok is set only once a non-empty data chunk is reached after a PCM fmt
// chunk; otherwise error holds the reason, and the format fields may already be filled in.
struct WaveInfo {
  bool ok = false;
  QString error;
  int channels = 0;
  int rate = 0;
  int bits = 0;
  quint32 dataBytes = 0;
};

// Walks the chunks from byte 12, just past the RIFF header, skips ids it does not know and stops
// at the first data chunk, so what follows that chunk is not looked at. The size stored in the
// RIFF header is not compared with the file's.
WaveInfo ReadWave(const QString &path) {
  WaveInfo info;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    info.error = "missing";
    return info;
  }
  const QByteArray b = f.readAll();
  if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") {
    info.error = "not RIFF/WAVE";
    return info;
  }
  bool haveFmt = false;
  qsizetype pos = 12;
  while (pos + 8 <= b.size()) {
    const QByteArray id = b.mid(pos, 4);
    const quint32 len = qFromLittleEndian<quint32>(b.constData() + pos + 4);
    const qsizetype body = pos + 8;
    // The loop condition keeps body within the file, so the difference cannot be negative, which
    // the unsigned cast would turn into a huge allowance.
    if (len > quint32(b.size() - body)) {
      info.error = "chunk " + QString::fromLatin1(id) + " runs past the end";
      return info;
    }
    if (id == "fmt ") {
      // The last field read below is two bytes at offset 14, so 16 bytes are needed.
      if (len < 16) {
        info.error = "short fmt chunk";
        return info;
      }
      const quint16 format = qFromLittleEndian<quint16>(b.constData() + body);
      info.channels = qFromLittleEndian<quint16>(b.constData() + body + 2);
      info.rate = int(qFromLittleEndian<quint32>(b.constData() + body + 4));
      info.bits = qFromLittleEndian<quint16>(b.constData() + body + 14);
      if (format != 1) {
        info.error = "not PCM";
        return info;
      }
      haveFmt = true;
    } else if (id == "data") {
      if (!haveFmt) {
        info.error = "data before fmt";
        return info;
      }
      info.dataBytes = len;
      info.ok = len > 0;
      if (!info.ok) info.error = "no samples";
      return info;
    }
    // Chunks start on even offsets, and an odd length is followed by a pad byte that len leaves
    // out: body 20 with len 5 goes on at 26.
    pos = body + len + (len & 1);
  }
  info.error = "no data chunk";
  return info;
}

// voiceLang + voiceKind + sex, as the client assigns them; voiceNo is 2.
const QStringList kVoices = {"27100", "27200", "27101", "27201", "00100", "00200", "00301"};

// Gives 34 names a voice: 27 tiles, 6 claims and one phrase. For "27100" the prefix is "v271002",
// so suit 2 rank 1 is "v27100221.wav" and claim 01 is "v27100201.wav".
QStringList ExpectedVoiceFiles() {
  QStringList names;
  for (const QString &v : kVoices) {
    const QString prefix = "v" + v + "2";
    for (const char *suit : {"2", "8", "4"})
      for (int rank = 1; rank <= 9; ++rank) names << prefix + suit + QString::number(rank) + ".wav";
    for (const char *claim : {"01", "02", "03", "04", "05", "09"}) names << prefix + claim + ".wav";
    names << prefix + "0101.wav";  // the first voiced quick phrase
  }
  return names;
}

const QStringList kMusic = {"majiang.wav", "dapai.wav", "qupai.wav", "xipai.wav",
                            "zhise.wav",   "tishi.wav", "lianlai.wav"};

// Uses EXPECT rather than ASSERT so that one run reports each bad file in the list.
void ExpectPlayable(const QString &dir, const QStringList &names) {
  for (const QString &name : names) {
    const WaveInfo w = ReadWave(dir + "/" + name);
    EXPECT_TRUE(w.ok) << qPrintable(name) << ": " << qPrintable(w.error);
    // The format fields of a rejected file may still be zero, and checking them would only add
    // misleading failures.
    if (!w.ok) continue;
    EXPECT_EQ(w.channels, 1) << qPrintable(name);
    EXPECT_EQ(w.bits, 16) << qPrintable(name);
    EXPECT_GE(w.rate, 8000) << qPrintable(name);
    EXPECT_LE(w.rate, 22050) << qPrintable(name);
  }
}

const QString kSounds = mj::test::SourcePath(QStringLiteral("resources/sounds"));
const QString kLaidOut = mj::test::BinPath(QStringLiteral("../common"));

TEST(VoiceFiles, EveryAssignedVoiceSpeaksEveryTileAndClaim) {
  ExpectPlayable(kSounds + "/yqmj", ExpectedVoiceFiles());
}

TEST(VoiceFiles, GameSoundsAndMusicArePlayable) { ExpectPlayable(kSounds + "/music", kMusic); }

// phrases.txt holds one default phrase a line (its text, a tab, its pinyin).
TEST(VoiceFiles, VoicedPhrasesCoverEveryDefaultPhrase) {
  QFile f(kSounds + "/phrases.txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList phrases =
      QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  // With no phrases the name list would be empty and the test would pass without checking a file.
  ASSERT_FALSE(phrases.isEmpty());
  QStringList names;
  // Only the number of phrases counts, not their text. Files are numbered from 1 with two digits,
  // so the third phrase of "27100" is "v2710020103.wav".
  for (const QString &v : kVoices)
    for (int i = 1; i <= phrases.size(); ++i)
      names << "v" + v + "201" + QString("%1").arg(i, 2, 10, QLatin1Char('0')) + ".wav";
  ExpectPlayable(kSounds + "/yqmj", names);
}

TEST(VoiceFiles, BuildLaysTheSoundsOutBesideTheProgramFolder) {
  if (!QDir(kLaidOut).exists()) GTEST_SKIP() << "sounds are not laid out in this build";
  ExpectPlayable(kLaidOut + "/music", kMusic);
  ExpectPlayable(kLaidOut + "/yqmj", ExpectedVoiceFiles());
  // Other players' quick phrases are looked up without the leading zero.
  ExpectPlayable(kLaidOut + "/yqmj", {"v27100200101.wav", "v003012001010.wav"});
}

TEST(WaveReader, RejectsBrokenFiles) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString dir = tmp.path();
  struct Case {
    const char *name;
    QByteArray bytes;
  };
  // The explicit length keeps the embedded zero bytes, at which a plain C string would end. The
  // fmt chunk claims 16 bytes but only 8 follow.
  QByteArray truncated("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00", 20);
  truncated.append(QByteArray(8, '\x01'));  // fmt chunk cut short of its length
  QByteArray noData("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00", 20);
  // A complete fmt chunk: PCM, one channel, 8000 Hz, 16 bits. The walk then stands at 36, the end
  // of the file, without having met a data chunk.
  noData.append(QByteArray("\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00", 16));
  const Case cases[] = {{"empty.wav", {}},
                        {"text.wav", "hello, not a wave"},
                        {"truncated.wav", truncated},
                        {"nodata.wav", noData}};
  for (const Case &c : cases) {
    QFile f(dir + "/" + c.name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    // Closing flushes the buffered bytes before ReadWave opens the same path.
    f.close();
    EXPECT_FALSE(ReadWave(f.fileName()).ok) << c.name;
  }
  EXPECT_FALSE(ReadWave(dir + "/absent.wav").ok);
}

}  // namespace
