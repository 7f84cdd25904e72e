// Choosing the block of a language upload, the refusal of unbuilt text bytes, the log's name.
#include "devicelink/language_upload.h"
#include "devicelink/language_fake_host.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

enum class Taken { built, builtin, nothing };

// One parameter row: the host's builtin flag, the chosen language code, the length of the host's
// built block, which block the upload should end up holding, and the datagram length expected
// after selection.
struct SelectCase {
  const char *name;
  bool builtin_flag;
  const char *chosen;
  size_t built_length;  // 0: the host has no built block
  Taken taken;
  // Expected datagram length: 60 when the chosen block is long enough, the block's own length when
  // it is shorter (25 in block_shorter_than_a_datagram), and unchecked when nothing is taken.
  uint32_t datagram_length;
};

void PrintTo(const SelectCase &c, std::ostream *os) { *os << c.name; }

class SelectLanguageData : public testing::TestWithParam<SelectCase> {};

TEST_P(SelectLanguageData, TakesTheChosenBlockFromItsFirstByte) {
  const SelectCase &c = GetParam();
  LanguageFakeHost host;
  host.builtin_flag = c.builtin_flag;
  host.chosen = language_code(c.chosen);
  if (c.built_length)
    host.built = language_block(c.chosen, c.built_length);
  // The builtin block is always "DE" and its bytes are overwritten with 0x42, so the cases show
  // that the builtin block is used only when the flag is set and "DE" is chosen;
  // builtin_flag_other_language chooses "EN" and gets the built block.
  host.builtin = language_block("DE", 9556);
  std::fill(host.builtin.data.begin(), host.builtin.data.end(), 0x42);

  // What an earlier upload left behind.
  LanguageUpload u;
  // Stale state from a previous upload: a refused selection must leave it alone (language_length
  // stays 100), and a successful one must replace every field and reset language_sent to 0.
  u.language_header = {9, 9, 9, 9, 9, 9, 9, 9};
  u.block.assign(100, 7);
  u.language_length = 100;
  u.language_sent = 100;
  u.datagram_length = 40;

  bool selected = select_language_data(u, host);
  if (c.taken == Taken::nothing) {
    EXPECT_FALSE(selected);
    EXPECT_EQ(u.language_length, 100u) << "nothing taken";
    return;
  }
  ASSERT_TRUE(selected);
  // Picks the block the row expects, so one set of checks covers both the builtin and the built
  // outcome.
  const CorvanHost::LanguageBlock &expected = c.taken == Taken::builtin ? host.builtin : host.built;
  EXPECT_EQ(u.language_header, expected.header);
  EXPECT_EQ(u.block, expected.data);
  EXPECT_EQ(u.language_length, expected.data.size());
  EXPECT_EQ(u.language_sent, 0u);
  EXPECT_EQ(u.datagram_length, c.datagram_length);
  // language_data() must point into the upload's own copy in block, not into the host's block.
  EXPECT_EQ(u.language_data(), u.block.data());
  EXPECT_EQ(u.language, language_code(c.chosen));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, SelectLanguageData,
    testing::Values(SelectCase{"database_DE", false, "DE", 9556, Taken::built, 60},
                    SelectCase{"builtin_DE", true, "DE", 9556, Taken::builtin, 60},
                    SelectCase{"builtin_flag_other_language", true, "EN", 8500, Taken::built, 60},
                    SelectCase{"no_language", false, "--", 9556, Taken::nothing, 0},
                    SelectCase{"no_block_built", false, "EN", 0, Taken::nothing, 0},
                    SelectCase{"block_shorter_than_a_datagram", false, "EN", 25, Taken::built, 25}),
    [](const testing::TestParamInfo<SelectCase> &info) { return std::string(info.param.name); });

struct UnbuiltCase {
  const char *name;
  uint32_t sent;
  uint32_t datagram_length;
  long clean_byte;  // index of a byte that is not 0xFF, -1 none
  bool refused;
};

void PrintTo(const UnbuiltCase &c, std::ostream *os) { *os << c.name; }

class UnbuiltDatagram : public testing::TestWithParam<UnbuiltCase> {};

TEST_P(UnbuiltDatagram, IsRefusedOnlyBehindTheTextsAndWhenAllOfItIs0xFF) {
  const UnbuiltCase &c = GetParam();
  LanguageUpload u;
  // The block is all 0xFF, i.e. nothing built, unless a row sets one clean byte to 0x20.
  u.language_header = {0x00, 0x08, 0x00, 0x20, 'E', 'N', 0, 0};  // texts at 8192
  u.block.assign(9556, 0xFF);
  if (c.clean_byte >= 0)
    u.block[size_t(c.clean_byte)] = 0x20;
  u.language_length = 9556;
  u.language_sent = c.sent;
  u.datagram_length = c.datagram_length;
  // A datagram covers [sent, sent + datagram_length). The rows show that datagrams starting at 0,
  // 8160 or 8192 are never refused, while one starting at 8220 is refused when all of its bytes
  // are 0xFF.
  EXPECT_EQ(language_datagram_unbuilt(u), c.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Datagrams, UnbuiltDatagram,
    testing::Values(UnbuiltCase{"fonts", 0, 60, -1, false},
                    UnbuiltCase{"reaching_into_the_texts", 8160, 60, -1, false},
                    UnbuiltCase{"at_the_texts_offset", 8192, 60, -1, false},
                    UnbuiltCase{"first_behind_the_texts", 8220, 60, -1, true},
                    UnbuiltCase{"one_built_byte", 8220, 60, 8279, false},
                    UnbuiltCase{"built_byte_after_the_datagram", 8220, 60, 8280, true},
                    UnbuiltCase{"last_short_datagram", 9540, 16, -1, true}),
    [](const testing::TestParamInfo<UnbuiltCase> &info) { return std::string(info.param.name); });

TEST(TransferLogName, CarriesTheSerialAsASigned32BitNumber) {
  EXPECT_EQ(transfer_log_name(123456789), "font_log_123456789");
  // 3000000000 does not fit in a signed 32-bit integer; 3000000000 - 4294967296 = -1294967296 is
  // the value the name must carry.
  EXPECT_EQ(transfer_log_name(3000000000u), "font_log_-1294967296");
}

}  // namespace
