// The packet viewer's dump thread: packets come back as dump lines in the
// order they were logged, masked, in batches on the owner's thread.
#include "protocol/debug/packet_dump_worker.h"

#include <gtest/gtest.h>

#include "../packet_bytes.h"
#include "support/event_wait.h"

namespace zorbit {
namespace {

TEST(PacketDumpWorker, LinesComeBackInTheOrderPacketsWereLogged) {
  PacketDumpWorker worker;
  std::vector<std::string> lines;
  int batches = 0;
  QObject::connect(&worker, &PacketDumpWorker::linesReady, [&] {
    ++batches;
    for (std::string& l : worker.TakeLines()) lines.push_back(std::move(l));
  });
  std::vector<std::string> expected;
  for (int i = 0; i < 300; ++i) {
    std::string packet = "packet number " + std::to_string(i);
    const auto direction = i % 2 ? DumpDirection::kIncoming : DumpDirection::kOutgoing;
    worker.Post(packet, direction);
    for (std::string& l : DumpPacketLines(packet, direction)) expected.push_back(std::move(l));
  }
  ASSERT_TRUE(WaitFor([&] { return lines.size() >= expected.size() && worker.Idle(); }));
  EXPECT_EQ(lines, expected);
  EXPECT_GE(batches, 1);
}

TEST(PacketDumpWorker, CrvnLoginIsDumpedMasked) {
  PacketDumpWorker worker;
  const std::string login =
      testing::CrvnBytes(std::string(4, '\0'), 1, testing::Cf("1", "me") + testing::Cf("81", "secret"));
  worker.Post(login, DumpDirection::kOutgoing);
  std::vector<std::string> lines;
  ASSERT_TRUE(WaitFor([&] {
    for (std::string& l : worker.TakeLines()) lines.push_back(std::move(l));
    return worker.Idle() && !lines.empty();
  }));
  EXPECT_EQ(lines, DumpPacketLines(MaskedForViewer(login), DumpDirection::kOutgoing));
}

}  // namespace
}  // namespace zorbit
