// What the generated goods pictures show: every goods of the stand-in's
// tournament file and every row of the jade exchange catalogue gets a
// picture of what it is (an entry ticket is no trophy, nor is a microwave).
#include "support/test_paths.h"
#include "art_goods.h"
#include "match/match_config_file.h"
#include "rewards/exchange_book.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>

namespace {

using art::GoodsArt;

TEST(GoodsArt, EachGoodsOfTheStandinsFileShowsWhatItIs) {
  const std::map<QString, GoodsArt> byName = {
      {QStringLiteral("翡翠"), GoodsArt::Jade},
      {QStringLiteral("参赛券"), GoodsArt::Ticket},
      {QStringLiteral("香烟"), GoodsArt::Cigarettes},
      {QStringLiteral("奖杯"), GoodsArt::Trophy},
  };
  QFile file(mj::test::SourcePath(QStringLiteral("tools/scripts/data/match.xml")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  int goods = 0;
  bool inItems = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"item") inItems = true;
    if (xml.isEndElement() && xml.name() == u"item") inItems = false;
    if (!inItems || !xml.isStartElement() || xml.name() == u"item") continue;
    const QString name = xml.attributes().value(QStringLiteral("na")).toString();
    const int id = xml.attributes().value(QStringLiteral("id")).toInt();
    SCOPED_TRACE(name.toStdString());
    ++goods;
    const auto want = byName.find(name);
    ASSERT_NE(want, byName.end()) << "a goods the test does not know";
    EXPECT_EQ(art::GoodsArtOfPicture(mj::GoodsPicture(id)), want->second);
  }
  EXPECT_FALSE(xml.hasError());
  EXPECT_EQ(goods, static_cast<int>(byName.size()));
}

TEST(GoodsArt, EachExchangeRowShowsWhatItIs) {
  const std::pair<const char *, GoodsArt> byWord[] = {
      {"话费", GoodsArt::Card},          {"一卡通", GoodsArt::GameCard}, {"压力锅", GoodsArt::Cooker},
      {"微波炉", GoodsArt::Microwave},   {"iPad", GoodsArt::Tablet},    {"电视", GoodsArt::Tv},
      {"手机", GoodsArt::MobilePhone},   {"小胡鸭", GoodsArt::GiftBox}, {"保温杯", GoodsArt::Flask},
      {"电水壶", GoodsArt::Kettle},      {"电话机", GoodsArt::Telephone}, {"盘", GoodsArt::UsbStick},
  };
  for (const mj::ExchangeItem &item : mj::ExchangeCatalogue()) {
    const QString name = item.texts.value(0);
    SCOPED_TRACE(name.toStdString());
    bool known = false;
    // The first word that names it decides ("手机话费" is phone credit).
    for (const auto &[word, art] : byWord) {
      if (!name.contains(QString::fromUtf8(word))) continue;
      EXPECT_EQ(art::GoodsArtOfPicture(item.picture), art);
      known = true;
      break;
    }
    EXPECT_TRUE(known);
  }
  EXPECT_EQ(art::GoodsArtOfPicture(786), GoodsArt::Other);
}

}  // namespace
