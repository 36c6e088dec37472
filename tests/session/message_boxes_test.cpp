#include "session/message_boxes.h"
#include "support/category_log.h"

#include <QStringList>
#include <iterator>
#include <gtest/gtest.h>

namespace mj {
namespace {

const BoxMessage kProxy{QStringLiteral("通过代理连接主站失败！"), QString(), BoxKind::ProxyFailure};
const BoxMessage kFailed{QStringLiteral("重连失败，请检查您的网络！"), QString(), BoxKind::Notice};
const BoxMessage kWatching{QStringLiteral("有用户退出，旁观结束！"), QString(), BoxKind::Notice};

// What ran, in order: each step appends its name.
struct Steps {
  QStringList ran;
  std::function<void()> Step(const QString &name) {
    return [this, name] { ran.append(name); };
  }
};

void RunAll(const std::vector<std::function<void()>> &steps) {
  for (const auto &s : steps) s();
}

// A box equal to one open or waiting is not held twice, however often it
// comes: its steps join the held one's and all run, in the order asked,
// after that box's OK; nothing runs before it.
TEST(MessageBoxQueue, AnEqualBoxJoinsAndItsStepsRunAfterTheOk) {
  MessageBoxQueue q;
  Steps s;
  EXPECT_EQ(q.Add(kFailed, s.Step("restore 1")), MessageBoxQueue::Added::Open);
  EXPECT_EQ(q.Add(kWatching, s.Step("end")), MessageBoxQueue::Added::Waits);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(q.Add(kProxy), i == 0 ? MessageBoxQueue::Added::Waits : MessageBoxQueue::Added::Joined);
  }
  EXPECT_EQ(q.Add(kFailed, s.Step("restore 2")), MessageBoxQueue::Added::Joined);
  EXPECT_EQ(q.Add(kWatching, s.Step("end again")), MessageBoxQueue::Added::Joined);
  EXPECT_EQ(q.Size(), 3u);
  EXPECT_TRUE(s.ran.isEmpty());

  // One box after the other, in the order first asked.
  ASSERT_EQ(q.Front(), kFailed);
  RunAll(q.Answer());
  EXPECT_EQ(s.ran, (QStringList{"restore 1", "restore 2"}));
  ASSERT_EQ(q.Front(), kWatching);
  RunAll(q.Answer());
  EXPECT_EQ(s.ran, (QStringList{"restore 1", "restore 2", "end", "end again"}));
  ASSERT_EQ(q.Front(), kProxy);
  EXPECT_TRUE(q.Answer().empty());
  EXPECT_TRUE(q.Empty());
  EXPECT_TRUE(q.Answer().empty()) << "an answer with nothing held";

  // Once answered, the same text is a new box again.
  EXPECT_EQ(q.Add(kFailed), MessageBoxQueue::Added::Open);
}

// Text, title and kind together make a box: any one of them different is a
// different box, which waits its turn.
TEST(MessageBoxQueue, ABoxDiffersByTextTitleOrKind) {
  const struct {
    const char *name;
    BoxMessage other;
    bool joins;
  } cases[] = {
      {"equal", kFailed, true},
      {"other text", {QStringLiteral("重连失败"), QString(), BoxKind::Notice}, false},
      {"other title", {kFailed.text, QStringLiteral("警告"), BoxKind::Notice}, false},
      {"other kind", {kFailed.text, QString(), BoxKind::ProxyFailure}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    MessageBoxQueue q;
    q.Add(kFailed);
    EXPECT_EQ(q.Add(c.other), c.joins ? MessageBoxQueue::Added::Joined : MessageBoxQueue::Added::Waits);
    EXPECT_EQ(q.Size(), c.joins ? 1u : 2u);
  }
}

// The boxes held and the steps held for one box have a hard bound: beyond
// it a new box is dropped (what is held stays, a repeat still joins) and a
// repeat's step is dropped.
TEST(MessageBoxQueue, HoldsAtMostItsBound) {
  MessageBoxQueue q;
  Steps s;
  for (std::size_t i = 0; i < MessageBoxQueue::kMaxHeld; ++i) {
    q.Add({QStringLiteral("box %1").arg(i), QString(), BoxKind::Notice}, s.Step(QStringLiteral("after %1").arg(i)));
  }
  EXPECT_EQ(q.Add({QStringLiteral("one more"), QString(), BoxKind::Notice}, s.Step("lost")),
            MessageBoxQueue::Added::Dropped);
  EXPECT_EQ(q.Size(), MessageBoxQueue::kMaxHeld);
  for (std::size_t i = 0; i < 3 * MessageBoxQueue::kMaxThen; ++i) {
    EXPECT_EQ(q.Add({QStringLiteral("box 0"), QString(), BoxKind::Notice}, s.Step("repeat")),
              MessageBoxQueue::Added::Joined);
  }
  EXPECT_EQ(q.Size(), MessageBoxQueue::kMaxHeld);
  const auto first = q.Answer();
  EXPECT_EQ(first.size(), MessageBoxQueue::kMaxThen);
  RunAll(first);
  EXPECT_EQ(s.ran.first(), QStringLiteral("after 0")) << "the first step asked runs first";
  for (std::size_t i = 1; i < MessageBoxQueue::kMaxHeld; ++i) RunAll(q.Answer());
  EXPECT_TRUE(q.Empty());
  EXPECT_FALSE(s.ran.contains(QStringLiteral("lost")));
  EXPECT_EQ(s.ran.last(), QStringLiteral("after %1").arg(MessageBoxQueue::kMaxHeld - 1));
}

// A kind's boxes leave without an answer, open or waiting, and say whether
// the open one was among them; their steps are given back, the others'
// are kept and the next box opens in its turn.
TEST(MessageBoxQueue, TakeDownRemovesOneKindOpenOrWaiting) {
  const BoxMessage otherProxy{QStringLiteral("请求代理失败！"), QString(), BoxKind::ProxyFailure};
  for (const bool proxyOpen : {true, false}) {
    SCOPED_TRACE(proxyOpen ? "the proxy's box is open" : "the proxy's box waits");
    MessageBoxQueue q;
    Steps s;
    if (proxyOpen) q.Add(kProxy, s.Step("after proxy"));
    q.Add(kWatching, s.Step("end"));
    if (!proxyOpen) q.Add(kProxy, s.Step("after proxy"));
    q.Add(otherProxy);
    const MessageBoxQueue::TakenDown down = q.TakeDown(BoxKind::ProxyFailure);
    EXPECT_EQ(down.front, proxyOpen);
    RunAll(down.then);
    EXPECT_EQ(s.ran, QStringList{"after proxy"});
    ASSERT_EQ(q.Size(), 1u);
    EXPECT_EQ(q.Front(), kWatching);
    EXPECT_FALSE(q.TakeDown(BoxKind::ProxyFailure).front) << "none left";
    RunAll(q.Answer());
    EXPECT_EQ(s.ran, (QStringList{"after proxy", "end"}));
  }
  MessageBoxQueue empty;
  EXPECT_FALSE(empty.TakeDown(BoxKind::Notice).front);
}

// Clearing drops every box and runs nothing.
TEST(MessageBoxQueue, ClearRunsNothing) {
  MessageBoxQueue q;
  Steps s;
  q.Add(kFailed, s.Step("restore"));
  q.Add(kWatching, s.Step("end"));
  q.Clear();
  EXPECT_TRUE(q.Empty());
  EXPECT_TRUE(q.Answer().empty());
  EXPECT_TRUE(s.ran.isEmpty());
}

// A box asked for again while it is held is logged with how often it came,
// at the 1st, 10th, 100th and 1000th repeat, not once a request: a flood of
// one box leaves a few lines, each naming the box and its count. Each box
// is counted on its own.
TEST(MessageBoxQueue, RepeatsAreLoggedWithTheirCount) {
  const test::CategoryLog log("mj.session.boxes");
  MessageBoxQueue q;
  q.Add(kFailed);
  q.Add(kWatching);
  for (int i = 0; i < 1000; ++i) {
    q.Add(kFailed);
    if (i < 20) q.Add(kWatching);
  }
  QStringList failed, watching;
  for (const QString &line : log.lines()) {
    if (!line.contains(QStringLiteral("asked for again"))) continue;
    (line.contains(kFailed.text) ? failed : watching).append(line);
  }
  const QString count = QStringLiteral("again, %1 times");
  const int counts[] = {1, 10, 100, 1000};
  ASSERT_EQ(failed.size(), std::size(counts)) << failed.join('\n').toStdString();
  for (std::size_t k = 0; k < std::size(counts); ++k) {
    EXPECT_TRUE(failed[k].contains(count.arg(counts[k]))) << failed[k].toStdString();
  }
  ASSERT_EQ(watching.size(), 2) << watching.join('\n').toStdString();
  EXPECT_TRUE(watching[0].contains(kWatching.text) && watching[0].contains(count.arg(1)));
  EXPECT_TRUE(watching[1].contains(count.arg(10))) << watching[1].toStdString();
}

}  // namespace
}  // namespace mj
