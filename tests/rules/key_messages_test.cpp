// The wrench's message block to and from the records of the Messages page: states, times (none for
// 0xFFFFFFFF, a round trip through the hour a clock change repeats), texts naming the device.

#include "rules/key_messages.h"

#include "Ardelnix_Base/time_zone.h"
#include "records/le_bytes.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from a block with 0x12 and 0x34 in bytes 0-1 and fourteen stamps one hour apart
// from byte 4 on, with Berlin as the zone; the tests then set only the masks or single stamps they
// need.
class KeyMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The zone is set before any decode because the stamps become local times, and Berlin repeats
    // an hour at its autumn clock change, which the round-trip test needs.
    set_zone("Europe/Berlin");
    block[0] = 0x12;
    block[1] = 0x34;
    // Stamp n sits at bytes 4 + 4n, so the last one (n = 13) fills bytes 56-59 and leaves bytes
    // 60-63 free for the acknowledged mask.
    for (int n = 0; n < 14; ++n) put_u32(&block[4 + 4 * n], 1350000000 + 3600 * n);
  }
  // A cleared bit marks a message: all bits set gives no status, and 0 marks every message both
  // active and acknowledged.
  void masks(uint16_t current, uint32_t acknowledged) {
    put_u16(&block[2], current);
    put_u32(&block[60], acknowledged);
  }
  // Decoding into fresh records keeps state from an earlier decode out of the result; "Q87" is the
  // device word written into the explanations.
  KeyMessages decoded() {
    KeyMessages m = fresh_key_messages();
    decode_messages(block, message_names(), message_explanations("Q87"), m);
    return m;
  }
  MessageBlock block{};
};

TEST_F(KeyMessagesTest, TheRecordsStartAsConstructed) {
  const KeyMessage m(3);
  EXPECT_EQ(m.bit, 8);
  EXPECT_EQ(m.text, "3 - Message");
  EXPECT_EQ(m.description, "3 - Description:8");
  EXPECT_FALSE(m.time_stamp.valid());
  EXPECT_FALSE(m.active || m.acknowledged);
  // Key -1 gets bit 0, and the fresh list holds fourteen records, not the sixteen names.
  EXPECT_EQ(KeyMessage(-1).bit, 0);
  EXPECT_EQ(fresh_key_messages().size(), 14u);
}

TEST_F(KeyMessagesTest, MasksGiveStatesStatusesAndTimes) {
  // With every bit set, nothing is active or acknowledged, so no record keeps a time even though
  // every stamp slot holds one.
  masks(0xFFFF, 0xFFFFFFFF);
  for (const auto &[n, m] : decoded()) {
    EXPECT_EQ(message_status(m), "") << n;
    EXPECT_FALSE(m.time_stamp.valid()) << n;
  }
  masks(0, 0);
  const KeyMessages all = decoded();
  ASSERT_EQ(all.size(), 14u);
  for (const auto &[n, m] : all) {
    EXPECT_EQ(message_status(m), "active / acknowledged") << n;
    EXPECT_EQ(time_stamp(m.time_stamp), 1350000000u + 3600 * n) << n;
  }
  // 0xFFFE clears only bit 0, so E01 is active; 0xFFFFFFFD clears only bit 1, so E02 is
  // acknowledged, and its status begins with " / ".
  masks(0xFFFE, 0xFFFFFFFD);  // E01 active only, E02 acknowledged only
  const KeyMessages some = decoded();
  EXPECT_EQ(message_status(some.at(0)), "active");
  EXPECT_EQ(message_status(some.at(1)), " / acknowledged");
  EXPECT_EQ(some.at(2).text, "misplaced tara");
  EXPECT_EQ(some.at(2).description, "E03: Tare under load!\nRelease the Q87. Service may required.");
}

TEST_F(KeyMessagesTest, AnActiveMessageWithoutAStampHasNoTimeAndKeepsNone) {
  masks(0xFFFE, 0xFFFFFFFF);
  // 0xFFFFFFFF in a stamp slot means no time, even for an active message, and encoding writes
  // 0xFFFFFFFF back rather than a time.
  put_u32(&block[4], 0xFFFFFFFF);
  const KeyMessages m = decoded();
  EXPECT_TRUE(m.at(0).active);
  EXPECT_FALSE(m.at(0).time_stamp.valid());
  MessageBlock saved = block;
  encode_messages(m, saved);
  EXPECT_EQ(get_u32(&saved[4]), 0xFFFFFFFFu);
}

TEST_F(KeyMessagesTest, SavingAfterDeletingE03) {
  masks(0, 0);
  put_u32(&block[60], 0xABCD0000);
  KeyMessages m = decoded();
  m.at(2).active = m.at(2).acknowledged = false;
  MessageBlock saved = block;
  encode_messages(m, saved);
  // E03 is bit 2, so clearing its states sets that bit; bits 14 and 15 belong to no record and are
  // written set, giving 0xC004 in both masks.
  EXPECT_EQ(get_u16(&saved[2]), 0xC004);
  EXPECT_EQ(get_u16(&saved[60]), 0xC004);
  // Only the low half of the acknowledged mask is rewritten, so 0xABCD in bytes 62-63 stays as it
  // was read, and bytes 0-1 stay too.
  EXPECT_EQ(get_u16(&saved[62]), 0xABCD) << "the high half as read";
  EXPECT_EQ(saved[0], 0x12);
  EXPECT_EQ(saved[1], 0x34);
  EXPECT_EQ(get_u32(&saved[12]), get_u32(&block[12])) << "E03's stamp";
  // a record without a time
  m.at(5).time_stamp = Zeitpunkt_new();
  encode_messages(m, saved);
  EXPECT_EQ(get_u32(&saved[4 + 4 * 5]), 0xFFFFFFFFu);
}

TEST_F(KeyMessagesTest, StampsSurviveARoundTripAlsoInTheRepeatedHour) {
  // 2012-10-28 02:30 local, once in summer time and once in winter time; and a summer day
  for (uint32_t stamp : {1351384200u, 1351387800u, 1341136800u, 1330589100u}) {
    masks(0, 0);
    put_u32(&block[4], stamp);
    MessageBlock saved = block;
    encode_messages(decoded(), saved);
    EXPECT_EQ(get_u32(&saved[4]), stamp);
  }
  // Both land in hour 2, which shows the round trip above really passes through the repeated hour.
  EXPECT_EQ(stamp_time(1351384200).hour(), 2);
  EXPECT_EQ(stamp_time(1351387800).hour(), 2);
}

TEST_F(KeyMessagesTest, TextsNameTheDevice) {
  EXPECT_EQ(device_word(DeviceType::kestro_q87), "Norvane");
  EXPECT_EQ(device_word(DeviceType::varnholtek_q87), "Q87");
  EXPECT_EQ(device_word(DeviceType::unknown), "tool");
  const auto names = message_names();
  const char *const expected[] = {"Memory full", "Fastener overloaded", "misplaced tara", "Fastener fixed",
                                  "Overload!",   "Calibration",         "Power low",      "Power unstable",
                                  "No click",    "ADC_DMS1",            "ADC_DMS2",       "ADC_GYRO",
                                  "Not adjusted", "memory checksum",    "USB Error1",     "USB Error2"};
  for (int n = 0; n < 16; ++n) EXPECT_EQ(names.at(n), expected[n]);
  const auto texts = message_explanations("Norvane");
  EXPECT_EQ(texts.at(0), "E01: Memory filled-up!\nConnect the Norvane with the PC. Delete data.");
  // E02 and E04 have empty explanations.
  EXPECT_EQ(texts.at(1), "");
  EXPECT_EQ(texts.at(3), "");
  EXPECT_EQ(texts.at(14), "E15: USB Error1\nCommunication distrubed.");
  EXPECT_EQ(message_explanations("tool").at(8), "E09: No click!\nThe tool has not released. Service may required.");

  KeyMessage e09(8);
  e09.text = names.at(8);
  // With the flag set, E09 lists as "<not used>"; without it, it lists by its name.
  EXPECT_EQ(message_name_listed(e09, true), "<not used>");
  EXPECT_EQ(message_name_listed(e09, false), "No click");
  // The code takes the zero-based index: 0 gives E01 and 13 gives E14.
  EXPECT_EQ(message_code(0), "E01");
  EXPECT_EQ(message_code(13), "E14");
}

}  // namespace
