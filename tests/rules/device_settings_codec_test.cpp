// The wrench's 40-byte device settings to and from the "Device Settings" page: each field where the
// wrench expects it, the bytes the page does not own kept, dates at local midnight.

#include "rules/device_settings_codec.h"

#include "Ardelnix_Base/time_zone.h"
#include "Misc/repeat_log.h"
#include "records/le_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Holds one settings block and one page that each test fills, then encodes into the block or
// decodes from it.
class DeviceSettingsCodec : public ::testing::Test {
 protected:
  void SetUp() override {
    set_zone("Europe/Berlin");
    // Every byte gets its own value, 0xA0 + i, so a byte the codec should keep but overwrites no
    // longer matches its copy; bytes 0 and 1 are then set apart.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(0xA0 + i);
    block[0] = 0x86;
    block[1] = 40;
    page.date = Ardelnix::Datum(1, 6, 2013);
  }
  // What a save prints, as the first save of the program.
  std::string saved_out(DeviceType type = DeviceType::varnholtek_q87) {
    // Clears the repeat log first so the save prints its line as it would on the program's first
    // save, then captures standard output around the encode so a test can compare what was
    // printed.
    repeat_forget_all(program_budget());
    testing::internal::CaptureStdout();
    encode_device_settings(page, type, block);
    return testing::internal::GetCapturedStdout();
  }
  SettingsBlock block{};
  DeviceSettingsPage page;
};

// Fills page fields the save owns and checks each one at its own byte offset.
TEST_F(DeviceSettingsCodec, SavingWritesEachFieldAndKeepsTheRest) {
  const SettingsBlock read = block;
  page.identity = "AB12";
  page.digits = {0, 0, 4, 2};
  page.tara_key = -1;
  page.minutes = 30;
  page.debug_flags = 0x81;
  saved_out();
  // The identity fills bytes 20-35, padded with spaces to all sixteen.
  EXPECT_EQ(std::string(block.begin() + 20, block.begin() + 36), "AB12            ");
  // The digits 0, 0, 4, 2 are stored as the number 42, 0x2A, in byte 36, with byte 37 zero.
  EXPECT_EQ(block[36], 0x2A);
  EXPECT_EQ(block[37], 0x00);
  // A tara key of -1 is stored as 0.
  EXPECT_EQ(block[3], 0) << "no tara key active";
  EXPECT_EQ(block[5], 30);
  EXPECT_EQ(block[2], 0x81);
  EXPECT_EQ(block[4], 0) << "calibration by date";
  // Bytes the page does not own must still match the copy taken before the save.
  for (int i : {0, 1, 6, 7, 8, 9, 10, 11, 18, 19, 38, 39}) EXPECT_EQ(block[i], read[i]) << "byte " << i;
}

// Bytes 16-17 are zeroed before each row, yet a save with every check on gives 0xFFFF: the encoder
// starts from all bits set and clears only the bits of the checks that are off.
TEST_F(DeviceSettingsCodec, FlagsStartAllSetAndOnlyTheirChecksClearThem) {
  const struct {
    const char *name;
    DeviceType type;
    bool cycles, save_data, password, date, vibrator;
    uint16_t flags;
  } rows[] = {
      {"all on", DeviceType::kestro_q87, true, true, true, true, true, 0xFFFF},
      {"all off, KESTRO", DeviceType::kestro_q87, false, false, false, false, false, 0xFFFF & ~0x1832},
      {"all off, VARNHOLTEK keeps the vibrator bit", DeviceType::varnholtek_q87, false, false, false, false, false, 0xFFFF & ~0x0832},
      {"VARNHOLTEK, vibrator on", DeviceType::varnholtek_q87, true, true, true, true, true, 0xFFFF},
      {"only cycles off", DeviceType::kestro_q87, false, true, true, true, true, 0xFFFD},
      {"only date off", DeviceType::kestro_q87, true, true, true, false, true, 0xF7FF},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    // From the rows: cycles off clears 0x0002, date off clears 0x0800, and vibrator off clears
    // 0x1000 on KESTRO only; VARNHOLTEK leaves 0x1000 set.
    put_u16(&block[16], 0);
    // Byte 4 is set to 7 so each row can see whether the save overwrote it.
    block[4] = 7;
    page.cycles_on = r.cycles;
    page.save_data = r.save_data;
    page.password_on = r.password;
    page.date_on = r.date;
    page.vibrator = r.vibrator;
    saved_out(r.type);
    EXPECT_EQ(get_u16(&block[16]), r.flags);
    EXPECT_EQ(block[4], r.date ? 0 : 7) << "byte 4 as read unless calibrating by date";
  }
}

// With reset off the save leaves bytes 6-11 alone; with reset on, bytes 6-7 take the cycles low
// byte first (7000 is 0x1B58) and bytes 8-11 take the count 0.
TEST_F(DeviceSettingsCodec, AResetWritesTheCyclesOnceAndClearsTheCount) {
  const SettingsBlock read = block;
  page.cycles = 7000;
  saved_out();
  for (int i = 6; i < 12; ++i) EXPECT_EQ(block[i], read[i]) << "Reset off keeps byte " << i;
  page.reset_loads = true;
  saved_out();
  EXPECT_EQ(block[6], 0x58);
  EXPECT_EQ(block[7], 0x1B);
  EXPECT_EQ(get_u32(&block[8]), 0u);
}

// The copy of the block lets later steps restore the wrench's own date bytes.
TEST_F(DeviceSettingsCodec, DatesGoToLocalMidnightNeverBeforeTheMinimum) {
  const SettingsBlock wrench = block;
  const Ardelnix::Datum june_2011(1, 6, 2011);
  // A page date before 1 January 2012 is raised to that day.
  EXPECT_EQ(calibration_date_to_save(june_2011, block), Ardelnix::Datum(1, 1, 2012));
  page.date = calibration_date_to_save(june_2011, block);
  // 1325372400 is 2012-01-01 00:00 in Berlin (UTC+1), one hour before UTC midnight, 1325376000.
  EXPECT_EQ(saved_out(), "noe as NEXT CALIB: 1325372400\n");
  EXPECT_EQ(get_u32(&block[12]), 1325372400u);

  // midnight of the day the clocks go back
  page.date = Ardelnix::Datum(28, 10, 2012);
  saved_out();
  // Berlin is still on UTC+2 at midnight of 28 October 2012, because the clocks go back at 03:00,
  // so the saved value is 1351382400 − 7200.
  EXPECT_EQ(get_u32(&block[12]), 1351375200u);

  // no date on the page, or one it cannot give: the wrench's own, and the minimum rule for it too
  block = wrench;
  put_u32(&block[12], 1735686000);  // 2025-01-01 local midnight
  // With no page date, the block's bytes 12-15 decide the date.
  EXPECT_EQ(calibration_date_to_save(Ardelnix::Datum(), block), Ardelnix::Datum(1, 1, 2025));
  put_u32(&block[12], 0xFFFFFFFF);  // 2106: bytes 12-15 are unsigned
  EXPECT_EQ(calibration_date_to_save(Ardelnix::Datum(), block), Ardelnix::Datum(7, 2, 2106));
  put_u32(&block[12], 0);
  // A stored 0 lies in 1970, below the minimum, and comes back as 1 January 2012.
  EXPECT_EQ(calibration_date_to_save(Ardelnix::Datum(), block), Ardelnix::Datum(1, 1, 2012));

  // Under UTC the same minimum comes out as 31 December 2011, and saving it writes that day's UTC
  // midnight, 1325289600.
  set_zone("UTC");
  EXPECT_EQ(calibration_date_to_save(june_2011, block), Ardelnix::Datum(31, 12, 2011));
  page.date = calibration_date_to_save(june_2011, block);
  EXPECT_EQ(saved_out(), "noe as NEXT CALIB: 1325289600\n");
}

// What the block's fields cannot hold is refused before anything is encoded, never wrapped: a date
// past February 2106 would reach the wrench as one in the past.
TEST_F(DeviceSettingsCodec, APageTheFieldsCannotHoldIsRefused) {
  // Each case changes one field of a default page; fits says whether device_settings_fit must
  // accept the result.
  struct Case {
    const char *what;
    std::function<void(DeviceSettingsPage &)> set;
    bool fits;
  };
  // Cycles are checked only when reset_loads is set, since only then are they written; minutes
  // must lie in 0-255 and each digit in 0-9.
  const Case cases[] = {
      {"the last local midnight in 32 bits", [](DeviceSettingsPage &p) { p.date = Ardelnix::Datum(7, 2, 2106); }, true},
      {"the next one", [](DeviceSettingsPage &p) { p.date = Ardelnix::Datum(8, 2, 2106); }, false},
      {"year 2200", [](DeviceSettingsPage &p) { p.date = Ardelnix::Datum(1, 1, 2200); }, false},
      {"before 1970", [](DeviceSettingsPage &p) { p.date = Ardelnix::Datum(31, 12, 1969); }, false},
      {"255 minutes", [](DeviceSettingsPage &p) { p.minutes = 255; }, true},
      {"256 minutes", [](DeviceSettingsPage &p) { p.minutes = 256; }, false},
      {"-1 minutes", [](DeviceSettingsPage &p) { p.minutes = -1; }, false},
      {"65535 cycles", [](DeviceSettingsPage &p) { p.reset_loads = true, p.cycles = 65535; }, true},
      {"65536 cycles", [](DeviceSettingsPage &p) { p.reset_loads = true, p.cycles = 65536; }, false},
      {"65536 cycles kept", [](DeviceSettingsPage &p) { p.cycles = 65536; }, true},
      {"a digit 10", [](DeviceSettingsPage &p) { p.digits = {0, 0, 1, 10}; }, false},
      {"9999", [](DeviceSettingsPage &p) { p.digits = {9, 9, 9, 9}; }, true},
  };
  for (const Case &c : cases) {
    // Starting each case from a fresh page with an in-range date leaves the one field the case
    // sets as the only possible cause of a refusal.
    page = DeviceSettingsPage();
    page.date = Ardelnix::Datum(1, 6, 2013);
    c.set(page);
    EXPECT_EQ(device_settings_fit(page), c.fits) << c.what;
  }
  // 0xFFFFFFFF is 2106-02-07 06:28:15 UTC, so that day's Berlin midnight, 4294940400, fits in 32
  // bits, while the next midnight would not.
  page = DeviceSettingsPage();
  page.date = Ardelnix::Datum(7, 2, 2106);
  saved_out();
  EXPECT_EQ(get_u32(&block[12]), 4294940400u) << "2106-02-07 00:00 in Berlin, exactly";
}

// Saves a KESTRO page, replaces the load count in bytes 8-11, then decodes the block back into a
// page.
TEST_F(DeviceSettingsCodec, AReadShowsWhatTheWrenchHolds) {
  page.identity = "AB12";
  page.digits = {0, 0, 4, 2};
  page.password_on = true;
  page.cycles_on = true;
  page.vibrator = false;
  page.tara_key = 3;
  page.minutes = 45;
  page.debug_flags = 0x12;
  saved_out(DeviceType::kestro_q87);
  put_u32(&block[8], 1200);
  testing::internal::CaptureStdout();
  // Decoding prints the calibration time it reads from bytes 12-15.
  const DeviceSettingsPage read = decode_device_settings(block, 200);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "LAST CALIB FROM KEY: " + std::to_string(get_u32(&block[12])) + "\n");
  EXPECT_EQ(read.identity, "AB12");
  EXPECT_EQ(read.digits, (std::array<int, 4>{0, 0, 4, 2}));
  EXPECT_TRUE(read.password_on);
  EXPECT_TRUE(read.cycles_on);
  EXPECT_TRUE(read.date_on);
  EXPECT_FALSE(read.save_data);
  EXPECT_FALSE(read.vibrator);
  // With 1200 in bytes 8-11 and 200 passed in, the cycles read 1200 − 200 = 1000.
  EXPECT_EQ(read.cycles, 1000);
  EXPECT_EQ(read.date, page.date);
  EXPECT_EQ(read.tara_key, 3);
  EXPECT_EQ(read.minutes, 45);
  EXPECT_EQ(read.debug_flags, 0x12);

  // more loads than the limit: no cycles left
  put_u32(&block[8], 1000);
  // Here 1000 − 1200 would go below zero, and the cycles read 0.
  EXPECT_EQ(decode_device_settings(block, 1200).cycles, 0);
}

// Each row writes sixteen bytes at offset 20 and checks the identity decoded from them.
TEST_F(DeviceSettingsCodec, TheIdentityKeepsWhatTheEntryAccepts) {
  const struct {
    std::string bytes;
    const char *identity;
  } rows[] = {
      {std::string(16, ' '), ""},
      {std::string(16, '\xFF'), ""},
      {"LINE 4" + std::string(10, ' '), "LINE 4"},
      {"AB" + std::string(1, '\0') + "CD" + std::string(11, ' '), "AB"},
      {"A-B/C  \xFF" + std::string(8, ' '), "ABC"},
  };
  // The rows show trailing spaces trimmed, a text of 0xFF bytes read as empty, a NUL ending the
  // text, and characters the entry refuses, such as '-' and '/', dropped.
  for (const auto &r : rows) {
    std::copy(r.bytes.begin(), r.bytes.end(), block.begin() + 20);
    testing::internal::CaptureStdout();
    EXPECT_EQ(decode_device_settings(block, 0).identity, r.identity) << r.identity;
    // Reads the captured output only to end the capture; the decode's print is not checked here.
    testing::internal::GetCapturedStdout();
  }
}

}  // namespace

// The fields the window takes beside the page, from a block whose every byte differs: a field read
// at a wrong offset or in the wrong byte order gives another value.
TEST(DeviceSettingsFields, EachIsReadAndWrittenAtItsOwnBytes) {
  SettingsBlock block{};
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(0xA0 + i);
  const struct {
    const char *field;
    unsigned read, expected;
  } rows[] = {
      {"debug flags, byte 2", debug_flags(block), 0xA2},
      {"tara check level, byte 3", tara_check_level(block), 0xA3},
      {"switch mask, bytes 18-19 low first", switch_mask(block), 0xB3B2},
  };
  for (const auto &r : rows) EXPECT_EQ(r.read, r.expected) << r.field;

  SettingsBlock written = block;
  // 0x1234 goes in low byte first, 0x34 at byte 18 and 0x12 at byte 19.
  set_switch_mask(written, 0x1234);
  SettingsBlock expected = block;
  expected[18] = 0x34;
  expected[19] = 0x12;
  EXPECT_EQ(written, expected) << "only bytes 18-19 change";
}
