// The simulator's own chunk handling: building an image from a description, cutting memory answers.

#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_image.h"

#include <gtest/gtest.h>

using wsim::Bytes;
using wsim::from_hex;
using wsim::to_hex;

namespace {

// The image the program writes for a 200 N·m wrench at PC time 1700000000 with host-default
// settings, its preset, fastener "M8" (Click, Torque 25 N·m +-10 %) and sequence "S1".
const char *const kWorkedImage =
    "85 04 01 00 83 06 00 F1 53 65 "
    "86 28 00 00 0C 00 00 00 00 00 00 00 00 00 00 00 00 00 FF 1F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 "
    "88 1A 00 50 20 4E 00 00 40 0D 03 00 02 00 00 00 00 00 00 00 00 00 00 00 26 00 "
    "87 1C 00 50 00 00 00 00 A8 61 00 00 12 00 00 00 CD 0C CD 0C 00 00 00 00 13 00 4D 38 "
    "82 07 00 01 00 53 31 FF";

const char *const kWorkedDescription = R"(
[image]
time_base = 1700000000
[preset]
attention = 80
preload = 20000
target = 200000
mode = 2
extension = 38
[fastener]
name = M8
attention = 80
target = 25000
mode = 2
tol_torque = 1
upper = 3277
lower = 3277
extension = 19
[sequence]
name = S1
steps = 0
)";

} // namespace

TEST(WrenchSimImage, DescriptionBuildsTheWorkedImageByteForByte) {
  wsim::WrenchState s = wsim::parse_description(kWorkedDescription);
  EXPECT_EQ(s.image.size(), 112u);
  EXPECT_EQ(to_hex(s.image), kWorkedImage);
}

TEST(WrenchSimImage, ResultsFollowTheListsAndCarryTheirFields) {
  wsim::WrenchState s = wsim::parse_description(std::string(kWorkedDescription) + R"(
[result]
sequence = 0
fastener = 0
offset = 60
torque = 25100
angle = 905
[result]
time = 1700000001
torque = -1
angle = -32768
)");
  ASSERT_EQ(s.image.size(), 132u);
  EXPECT_EQ(to_hex(Bytes(s.image.begin() + 112, s.image.begin() + 122)), "00 00 3C 00 00 0C 62 00 89 03");
  EXPECT_EQ(to_hex(Bytes(s.image.begin() + 122, s.image.end())), "00 00 01 00 00 FF FF FF 00 80");
}

TEST(WrenchSimImage, ChunkSizesFollowTheirFraming) {
  struct Case {
    const char *chunk;
    size_t size;
  } cases[] = {
      {"00 00 3C 00 00 0C 62 00 89 03", 10}, // result, no length byte
      {"7F 00", 10},                          // still a result, even when cut off
      {"85 04 01 00", 4},
      {"80 03 00 FF", 4},                     // odd length: one pad byte
      {"83 06 00 F1 53 65", 6},
      {"80 00", 2},                           // length 0 occupies two bytes
      {"87", 2},                              // length byte missing
  };
  for (const Case &c : cases)
    EXPECT_EQ(wsim::chunk_size(from_hex(c.chunk), 0), c.size) << c.chunk;
}

TEST(WrenchSimImage, WholeChunksAreTold) {
  struct Case {
    const char *data;
    bool whole;
  } cases[] = {
      {"", true},
      {"85 04 01 00 83 06 00 F1 53 65", true},
      {"82 07 00 01 00 53 31 FF", true},
      {"82 07 00 01 00 53 31", false},     // pad byte missing
      {"85 04 01 00 83", false},           // second chunk cut off
      {"00 00 3C 00 00 0C 62 00 89", false},
  };
  for (const Case &c : cases) {
    Bytes b = from_hex(c.data);
    EXPECT_EQ(wsim::whole_chunks(b.data(), b.size()), c.whole) << c.data;
  }
}

TEST(WrenchSimImage, MemoryAnswersHoldWholeChunksWithinTheSizePolicy) {
  Bytes image = from_hex(kWorkedImage);
  struct Case {
    size_t addr, max;
    bool one;
    size_t bytes;
  } cases[] = {
      {0, 71, false, 50},     // 85+83+86; the 26-byte preset would pass 71
      {0, 62, false, 50},
      {50, 62, false, 62},    // 88+87+82 = 26+28+8, the most a block may hold
      {50, 71, false, 62},    // the rest of the image
      {0, 71, true, 4},       // one chunk per answer
      {10, 71, true, 40},
      {112, 71, false, 0},    // past the end: no data
      {500, 71, false, 0},
  };
  for (const Case &c : cases) {
    Bytes a = wsim::read_answer(image, c.addr, c.max, c.one);
    EXPECT_EQ(a.size(), c.bytes) << "at " << c.addr << " max " << c.max;
    EXPECT_TRUE(std::equal(a.begin(), a.end(), image.begin() + long(std::min(c.addr, image.size()))));
  }
}

TEST(WrenchSimImage, BrokenChunksAreSentCutOff) {
  // A chunk longer than any answer and one running past the end are sent as far as they go:
  // the host then finds a chunk that runs past its answer.
  Bytes oversize = from_hex("85 04 01 00 87 FE 00 01 02 03");
  oversize.resize(300, 0x11);
  EXPECT_EQ(wsim::read_answer(oversize, 0, 71, false).size(), 4u);
  EXPECT_EQ(wsim::read_answer(oversize, 4, 71, false).size(), 71u);
  Bytes short_end = from_hex("85 04 01 00 82 09 00 02 03 05");
  EXPECT_EQ(wsim::read_answer(short_end, 0, 71, false).size(), 4u);
  EXPECT_EQ(to_hex(wsim::read_answer(short_end, 4, 71, false)), "82 09 00 02 03 05");
}
