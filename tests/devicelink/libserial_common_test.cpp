// The transport choice and the traffic dump, over an in-memory transport.
#include "devicelink/libserial_common.h"
#include "devicelink/dump_records.h"
#include "devicelink/fake_transport.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Every case works in a directory of its own: the dump file has a fixed name.
class DumpTest : public ::testing::Test {
protected:
  // Changes into the temporary directory first, so the dump is written there; dumping is switched
  // on for each case.
  void SetUp() override {
    in_folder_ = std::make_unique<WorkingFolder>(directory_.path);
    setenv("LS_DUMP", "1", 1);
  }
  // Undoes SetUp in reverse order, leaving the folder before directory_, which is declared first,
  // is destroyed.
  void TearDown() override {
    unsetenv("LS_DUMP");
    in_folder_.reset();
  }

  // Returns -1 when no dump file exists, which the dump-off case relies on.
  static off_t file_size() {
    struct stat st {};
    return stat("ls_dump.sd", &st) == 0 ? st.st_size : -1;
  }

  TempDir directory_;
  std::unique_ptr<WorkingFolder> in_folder_;
};

// The rows show that only "serial" and "usb", in any letter case, select COM and HID. Unset,
// empty, "hid", and near misses like "serial0" fall back to FTDI.
TEST(LsImpl, ChoosesTheTransportByTheVariable) {
  const struct {
    const char *value;
    ls_impl_kind kind;
  } cases[] = {{nullptr, LS_IMPL_FTDI},   {"ftdi", LS_IMPL_FTDI}, {"FTDI", LS_IMPL_FTDI},
               {"hid", LS_IMPL_FTDI},     {"", LS_IMPL_FTDI},     {"serial", LS_IMPL_COM},
               {"Serial", LS_IMPL_COM},   {"USB", LS_IMPL_HID},   {"usb", LS_IMPL_HID},
               {"serial0", LS_IMPL_FTDI}};
  for (const auto &c : cases)
    EXPECT_EQ(ls_impl_choice(c.value), c.kind) << (c.value ? c.value : "(unset)");
}

TEST_F(DumpTest, RecordsReadsAndWritesWithTheirCheckBytes) {
  FakeScript script;
  // Scripted reads in order: a read returning no bytes, a read returning one byte 0xAE, and a
  // failing read (-1).
  script.reads = {{{}}, {{0xAE}}, {{}, -1}};
  ls_dev *dev = fake_open(&script);
  unsigned char byte;
  EXPECT_EQ(ls_read(dev, &byte, 1), 0);
  EXPECT_EQ(file_size(), 20) << "a silent read is a bare 20-byte record";
  EXPECT_EQ(ls_read(dev, &byte, 1), 1);
  EXPECT_EQ(ls_read(dev, &byte, 1), -1) << "a failed read leaves no record";

  const std::vector<unsigned char> request = {0xAB, 0x06, 0xBF, 0, 0, 0, 0, 0x01, 0x71};
  EXPECT_EQ(ls_write(dev, request.data(), 9), 9);
  EXPECT_EQ(ls_write(dev, request.data(), 0), 0) << "an empty write leaves no record";
  script.write_result = -1;
  EXPECT_EQ(ls_write(dev, request.data(), 8), -1) << "a failed write is still recorded as asked";
  script.write_result = 0;
  const std::vector<unsigned char> big(300, 0x5A);
  ls_write(dev, big.data(), 256);
  ls_write(dev, big.data(), 300);
  ls_close(dev);

  const std::vector<std::string> records = dump_records();
  // Six records: the empty read, the one-byte read, and four writes. The failed read and the empty
  // write leave nothing.
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0], "T 0 00");
  EXPECT_EQ(records[1], "S 1 00 ae");
  EXPECT_EQ(records[2], "O 9 08 ab06bf0000000001" "71");
  EXPECT_EQ(records[3], "O 8 07 ab06bf0000000001");
  EXPECT_EQ(records[4].substr(0, 9), "O 256 ff ");
  EXPECT_EQ(records[5].substr(0, 9), "O 300 2a ");
  // 9 characters of prefix plus 600 hex digits: all 300 bytes are dumped, with no cut at 256.
  EXPECT_EQ(records[5].size(), 9u + 600u);
}

TEST_F(DumpTest, PacketReadIsCutToItsTelegramOnlyWhileDumping) {
  std::vector<unsigned char> packet(64, 0);
  packet[0] = 0xAE;
  packet[1] = 0x05;
  // Runs the same 64-byte packet read with the dump on and then off. With the dump on, the read
  // returns only the 8-byte telegram; with it off, it returns all 64 bytes.
  for (const bool dumping : {true, false}) {
    SCOPED_TRACE(dumping ? "dump on" : "dump off");
    if (!dumping)
      unsetenv("LS_DUMP");
    // Removes the previous iteration's dump, so the dump-off pass can show that no file is
    // created.
    unlink("ls_dump.sd");
    FakeScript script;
    script.reads = {{packet}};
    ls_dev *dev = fake_open(&script, true);
    unsigned char buffer[64];
    EXPECT_EQ(ls_read(dev, buffer, 64), dumping ? 8 : 64);
    ls_close(dev);
    if (dumping)
      EXPECT_EQ(dump_records(), std::vector<std::string>{"S 8 07 ae05000000000000"});
    else
      EXPECT_EQ(file_size(), -1);
  }
}

TEST_F(DumpTest, ReopeningTheDeviceStartsANewDump) {
  FakeScript script;
  const unsigned char first[] = {0x01, 0x02}, second[] = {0x03};
  ls_dev *dev = fake_open(&script);
  ls_write(dev, first, 2);
  ls_close(dev);
  dev = fake_open(&script);
  ls_write(dev, second, 1);
  ls_close(dev);
  // Only the second session's write remains, so each open truncates the dump file. Both closes
  // reach the transport.
  EXPECT_EQ(dump_records(), std::vector<std::string>{"O 1 00 03"});
  EXPECT_EQ(script.closed, 2);
}

TEST_F(DumpTest, UnopenableDumpFileMeansNoDump) {
  // Taking the dump file's name with a directory makes the open fail. The device then has no dump,
  // but reads and writes still go through.
  ASSERT_EQ(mkdir("ls_dump.sd", 0700), 0);  // a directory cannot be opened for writing, not even by root
  FakeScript script;
  script.reads = {{{0xF9}}};
  ls_dev *dev = fake_open(&script);
  EXPECT_EQ(dev->dump, nullptr);
  unsigned char byte;
  EXPECT_EQ(ls_read(dev, &byte, 1), 1);
  EXPECT_EQ(ls_write(dev, &byte, 1), 1);
  ls_close(dev);
}

}  // namespace
