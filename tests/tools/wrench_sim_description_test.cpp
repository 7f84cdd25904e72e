// Description files, the dump written back in the same format, and the command line with its
// request selectors.

#include "tools/wrench-sim/wsim_cli.h"
#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_image.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using wsim::Bytes;
using wsim::to_hex;

namespace {

// Path of the example description in the source tree. Without NORVANE_SOURCE_DIR the case fails,
// and the path falls back to one under ".".
std::string example_path() {
  const char *src = std::getenv("NORVANE_SOURCE_DIR");
  EXPECT_NE(src, nullptr) << "tests run with NORVANE_SOURCE_DIR set";
  return std::string(src ? src : ".") + "/tools/wrench-sim/examples/kestro_q87.wsim";
}

// Two states count as the same when their description texts match and so do their image, message
// and load-counter bytes.
void expect_same(const wsim::WrenchState &a, const wsim::WrenchState &b) {
  EXPECT_EQ(wsim::description_text(a), wsim::description_text(b));
  EXPECT_EQ(a.image, b.image);
  EXPECT_EQ(a.messages, b.messages);
  EXPECT_EQ(a.load_counters, b.load_counters);
}

} // namespace

TEST(WrenchSimDescription, ExampleIsAKestroQ87WithListsAndResults) {
  wsim::WrenchState s = wsim::load_description(example_path());
  EXPECT_EQ(s.id.type, wsim::kTypeKestro);
  EXPECT_EQ(s.id.nominal, 200000u);
  EXPECT_EQ(s.id.range_code, 20000);
  // Eleven bytes print as 32 characters (two digits each, with a space between), so the substring
  // is exactly the first eleven bytes of the answer.
  EXPECT_EQ(to_hex(s.device_info_answer()).substr(0, 32), "01 15 05 00 00 01 00 03 01 02 00");
  // Chunks by tag, in image order.
  std::string tags;
  // chunk_size gives the length of the chunk that starts at pos, so pos steps from chunk to chunk.
  // A first byte of 0x80 or more is printed as a tag, a lower one as R.
  for (size_t pos = 0; pos < s.image.size(); pos += wsim::chunk_size(s.image, pos))
    tags += s.image[pos] < 0x80 ? std::string("R ") : to_hex(&s.image[pos], 1) + " ";
  EXPECT_EQ(tags, "85 83 86 88 87 87 87 82 82 R R R R R ");
  // The degree sign of "M10 30°" is the wrench's byte 0x60.
  EXPECT_NE(std::string(s.image.begin(), s.image.end()).find("M10 30\x60"), std::string::npos);
  // The 16-bit value at byte 2 of messages and the 32-bit value at byte 36 of load_counters, as
  // get_u16 and get_u32 read them.
  EXPECT_EQ(wsim::get_u16(&s.messages[2]), 0xFFDF);
  EXPECT_EQ(wsim::get_u32(&s.load_counters[36]), 1234u);
}

TEST(WrenchSimDescription, DumpReadsBackToTheSameState) {
  wsim::WrenchState s = wsim::load_description(example_path());
  // These fields are given values the example file does not set, so the dump must carry them for
  // the state to read back equal.
  s.language_header = std::array<uint8_t, 8>{0, 8, 0, 0x20, 'E', 'N', 0, 0};
  s.language_data = Bytes(100, 0x5A);
  s.language_byte = 4;
  s.lock = 1;
  s.activated = 1;
  s.clock_offset = -3600;
  expect_same(wsim::parse_description(wsim::description_text(s)), s);

  // An image section with an empty raw value gives an image of no bytes, and that too survives the
  // round trip.
  wsim::WrenchState empty = wsim::parse_description("[image]\nraw =\n");
  EXPECT_TRUE(empty.image.empty());
  expect_same(wsim::parse_description(wsim::description_text(empty)), empty);
}

TEST(WrenchSimDescription, FaultyImagesCanBeDescribed) {
  // A length of 38 falls short of the 40 bytes a settings chunk takes, as the "40 bytes expected"
  // case below shows.
  wsim::WrenchState s = wsim::parse_description(R"(
[settings]
length = 38          # a settings chunk the host must refuse
[chunk]
hex = 99 04 AA BB    # unknown tag
[result]
sequence = 127
fastener = 200       # past every list
)");
  // 85 04 01 00 | 83 06 ... | 86 26 + 36 bytes | preset 26 | 99 04 AA BB | result
  ASSERT_EQ(s.image.size(), 4u + 6 + 38 + 26 + 4 + 10);
  // The settings chunk starts at 4 + 6 = 10, and its second byte is the length given: 38, which is
  // 0x26.
  EXPECT_EQ(to_hex(&s.image[10], 2), "86 26");
  // The unknown chunk starts at 10 + 38 + 26 = 74. After its four bytes come sequence 127 (7F) and
  // fastener 200 (C8), written as given.
  EXPECT_EQ(to_hex(&s.image[74], 6), "99 04 AA BB 7F C8");
}

TEST(WrenchSimDescription, MistakesNameTheirLine) {
  // Names too long for the chunk's length byte.
  const std::string long_fastener = "[fastener]\nname = " + std::string(230, 'F');
  const std::string long_sequence = "[sequence]\nsteps = 0 0\nname = " + std::string(250, 'S');
  struct Case {
    const char *text;
    const char *message;
  } cases[] = {
      {"[device]\ntype = 300", "line 2: \"300\" is out of range 0..255"},
      {"[device]\nserial = 12x", "line 2: \"12x\" is not a number"},
      {"\n[wrench]", "line 2: unknown section [wrench]"},
      {"type = 21", "line 1: a key before the first section"},
      {"[fastener]\ncolour = red", "line 2: unknown key \"colour\""},
      {"[settings]\nraw = 86 28", "line 2: 40 bytes expected, 2 given"},
      {"[device]\nname = KESTRO Q87 LONG NAME", "line 2: the name holds at most 16 characters"},
      {"[result]\nsequence = 128", "line 2: \"128\" is out of range 0..127"},
      {"[image]\nraw = 8", "line 2: odd number of hex digits"},
      {"[fastener]\nmethod = 5", "line 2: method is 0, 4, 8 or 12"},
      {"[loads]\ntop = 1 2\ntop = 1 2\ntop = 1 2\ntop = 1 2\ntop = 1 2", "line 6: at most four top loads"},
      {long_fastener.c_str(), "fastener 0: name and steps make 256 bytes, a chunk holds at most 255"},
      {long_sequence.c_str(), "sequence 0: name and steps make 256 bytes"},
  };
  // A text that parses without throwing fails the case. A thrown message only has to contain the
  // expected words, so the sequence case can leave off the end of its message.
  for (const Case &c : cases) {
    try {
      wsim::parse_description(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const wsim::DescriptionError &e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A file that cannot be read throws the same DescriptionError as a faulty text.
  EXPECT_THROW(wsim::load_description("/nonexistent/wrench.wsim"), wsim::DescriptionError);
  // The longest fastener name fills the length byte; the chunk gets its pad byte.
  const wsim::WrenchState longest = wsim::parse_description("[fastener]\nname = " + std::string(229, 'F'));
  // 4 + 6 + 40 + 26 is the image without the fastener, with the settings chunk at its full 40
  // bytes; the remaining 256 are the fastener chunk.
  EXPECT_EQ(longest.image.size(), 4u + 6 + 40 + 26 + 256);
}

TEST(WrenchSimSelector, PicksRequestsByCommandAndNumber) {
  struct Case {
    const char *text;
    uint8_t command;
    wsim::RequestCount count;  // of its command, overall, first argument, of that argument
    bool hit;
  } cases[] = {
      {"*", 0x12, {1, 1}, true},
      {"12", 0x12, {9, 30}, true},
      {"12", 0x14, {1, 1}, false},
      {"12#3", 0x12, {3, 10}, true},
      {"12#3", 0x12, {4, 3}, false},
      {"12#3-5", 0x12, {5, 1}, true},
      {"12#3-5", 0x12, {6, 1}, false},
      {"c3#2-", 0xC3, {200, 1}, true},
      {"#7", 0x99, {1, 7}, true},
      {"#7-9", 0x99, {1, 10}, false},
      {"C3#2,14#1", 0x14, {1, 5}, true},
      {"C3#2,14#1", 0x14, {2, 5}, false},
      // By the first argument: counted among its own kind only.
      {"15:01#3", 0x15, {5, 9, 0x01, 3}, true},
      {"15:01#3", 0x15, {3, 9, 0x02, 3}, false},
      {"15:01#3", 0x15, {3, 3, 0x01, 2}, false},
      {"15:01#3", 0x12, {3, 3, 0x01, 3}, false},
      {"15:01", 0x15, {8, 8, 0x01, 7}, true},
      {"15:01#2-", 0x15, {1, 1, -1, 1}, false},
      {"15:00#1,15:03", 0x15, {7, 7, 0x03, 1}, true},
  };
  // How a selector reads, going by the cases. The command is in hex, in either case, or "*" for
  // any. "#n", "#n-m" and "#n-" compare of_command when a command is given and overall when none
  // is. A ":xx" argument compares argument and of_argument instead, and it never matches a request
  // with no argument (-1). A comma joins alternatives, and a request matches if any one of them
  // does.
  for (const Case &c : cases)
    EXPECT_EQ(wsim::Selector::parse(c.text).matches(c.command, c.count), c.hit)
        << c.text << " " << int(c.command) << " " << c.count.of_command << " " << c.count.overall << " "
        << c.count.argument << " " << c.count.of_argument;
  EXPECT_FALSE(wsim::Selector().matches(0x12, {})) << "an unset knob picks nothing";
  // Refused: an empty text, a three-digit command, a count of 0, a range that runs backwards, a
  // bad count, a trailing comma, an argument with no command, and an argument that is empty, three
  // digits long or not hex.
  for (const char *bad : {"", "123", "12#0", "12#5-3", "12#x", "zz", "12,", ":01#1", "15:", "15:1FF", "15:xx"})
    EXPECT_THROW(wsim::Selector::parse(bad), std::invalid_argument) << bad;
}

TEST(WrenchSimCommandLine, SetsEveryKnob) {
  const TempDir dir;
  const std::string knob_file = dir.file("knobs");
  // The words in the knob file are read as further options, with "#" starting a comment. Its
  // --drop and --read-size show up below among the other knobs.
  std::ofstream(knob_file) << "--drop 22   # the message answer goes missing\n--read-size one\n";
  // An option takes its value either as the next word or after "=", as --link and --bad-checksum
  // do here.
  wsim::CommandLine cl = wsim::parse_command_line(
      {"q87.wsim", "--link=/tmp/q87", "--transcript", "t.txt", "--dump", "d.wsim", "--dump-image", "i.bin",
       "--dump-language", "l.bin", "--echo", "--noise", "12#1", "--bad-checksum=C3", "--split", "#3",
       "--split-pause", "80", "--delay", "*", "--delay-ms", "25", "--vanish", "14#2", "--vanish-ms", "500",
       "--twice", "12#4", "--thrice", "14#2", "--late-copy", "12#5", "--repeat-header=12#2-",
       "--write-status", "14#1", "--write-status-value", "0x20", "--language-error", "15", "--short-messages", "10",
       "--baud", "57600", "--reboot", "silent", "--reboot-ms", "10000", "--bootloader", "--answer-raw", "BF#1=AE020500B5", "--answer-raw=C3=F9",
       "--chatter", "AE 02 C3 FF 72", "--chatter-kind", "every-command", "--chatter-seed", "7", "--chatter-every", "8", "--chatter-from", "12#3", "--chatter-for", "30000",
       "--knobs", knob_file});
  const wsim::Knobs &k = cl.options.knobs;
  EXPECT_EQ(cl.description, "q87.wsim");
  EXPECT_EQ(cl.options.link_path, "/tmp/q87");
  EXPECT_EQ(cl.options.transcript_path, "t.txt");
  EXPECT_EQ(cl.options.dump_path, "d.wsim");
  EXPECT_EQ(cl.options.dump_image_path, "i.bin");
  EXPECT_EQ(cl.options.dump_language_path, "l.bin");
  EXPECT_TRUE(k.echo);
  EXPECT_EQ(k.noise.text(), "12#1");
  EXPECT_EQ(k.bad_checksum.text(), "C3");
  EXPECT_EQ(k.split.text(), "#3");
  EXPECT_EQ(k.split_pause_ms, 80u);
  EXPECT_EQ(k.delay.text(), "*");
  EXPECT_EQ(k.delay_ms, 25u);
  EXPECT_EQ(k.vanish.text(), "14#2");
  EXPECT_EQ(k.vanish_ms, 500u);
  EXPECT_EQ(k.twice.text(), "12#4");
  EXPECT_EQ(k.thrice.text(), "14#2");
  EXPECT_EQ(k.late_copy.text(), "12#5");
  EXPECT_EQ(k.repeat_header.text(), "12#2-");
  EXPECT_EQ(k.write_status.text(), "14#1");
  EXPECT_EQ(k.write_status_value, 0x20);
  EXPECT_EQ(k.language_error.text(), "15");
  EXPECT_EQ(k.short_messages, 10);
  EXPECT_EQ(k.baud, 57600u);
  EXPECT_EQ(k.reboot, wsim::Reboot::Silent);
  EXPECT_EQ(k.reboot_ms, 10000u);
  EXPECT_TRUE(cl.bootloader);
  // --answer-raw takes a selector, "=", then hex digits run together; the bytes print back with
  // spaces.
  ASSERT_EQ(k.raw_answers.size(), 2u);
  EXPECT_EQ(k.raw_answers[0].which.text(), "BF#1");
  EXPECT_EQ(to_hex(k.raw_answers[0].bytes), "AE 02 05 00 B5");
  EXPECT_EQ(to_hex(k.raw_answers[1].bytes), "F9");
  EXPECT_EQ(k.drop.text(), "22");
  EXPECT_EQ(k.read_size, wsim::ReadSize::OneChunk);
  EXPECT_EQ(to_hex(k.chatter), "AE 02 C3 FF 72");
  EXPECT_EQ(k.chatter_kind, wsim::ChatterKind::EveryCommand);
  EXPECT_EQ(k.chatter_seed, 7u);
  EXPECT_EQ(k.chatter_every_ms, 8u);
  EXPECT_EQ(k.chatter_from.text(), "12#3");
  EXPECT_EQ(k.chatter_for_ms, 30000u);
  EXPECT_FALSE(cl.help);
}

TEST(WrenchSimCommandLine, RefusesWhatItDoesNotKnow) {
  // Refused: an unknown option, an option missing its value, a value of the wrong form or out of
  // range, a second description, and a knob file that does not exist.
  std::vector<std::vector<std::string>> bad = {
      {"--colour"}, {"--baud"}, {"--baud", "fast"}, {"--read-size", "63"}, {"--reboot", "never"},
      {"--drop", "12#0"}, {"a.wsim", "b.wsim"}, {"--knobs", "/nonexistent/knobs"}, {"--short-messages", "65"},
      {"--answer-raw", "BF"}, {"--answer-raw", "BF=F"}, {"--twice"}, {"--repeat-header", "12#"},
      {"--chatter", ""}, {"--chatter", "AE 0"}, {"--chatter-every", "0"}, {"--chatter-from", "12#0"},
      {"--chatter-kind", "noise"}, {"--chatter-seed", "-1"}};
  for (const auto &args : bad)
    EXPECT_THROW(wsim::parse_command_line(args), wsim::CliError) << args[0];
  EXPECT_TRUE(wsim::parse_command_line({"--help"}).help);
}

// A knob file that names itself with --knobs is refused with CliError instead of being read again.
TEST(WrenchSimCommandLine, KnobFileThatNamesItselfIsRefused) {
  const TempDir dir;
  const std::string knob_file = dir.file("knobs");
  std::ofstream(knob_file) << "--echo --knobs " << knob_file << "\n";
  EXPECT_THROW(wsim::parse_command_line({"--knobs", knob_file}), wsim::CliError);
}

TEST(WrenchSimCommandLine, HelpNamesEveryOptionAndDescriptionSection) {
  // Every option and every description section must appear somewhere in the help text.
  std::string help = wsim::help_text();
  for (const char *word :
       {"--description", "--link", "--transcript", "--dump", "--dump-image", "--dump-language", "--knobs",
        "--read-size", "--reboot", "--reboot-ms", "--bootloader", "--baud", "--echo", "--noise", "--bad-checksum",
        "--split", "--split-pause", "--delay", "--delay-ms", "--drop", "--twice", "--thrice", "--late-copy", "--repeat-header",
        "--vanish", "--vanish-ms", "--write-status", "--write-status-value", "--language-error", "--short-messages", "--answer-raw", "--chatter", "--chatter-kind", "--chatter-seed", "--chatter-every", "--chatter-from", "--chatter-for", "[device]", "[loads]", "[messages]",
        "[settings]", "[preset]", "[fastener]", "[sequence]", "[chunk]", "[result]", "[image]", "[upload]"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}
