// The terminal key from the network adapters: the hex digits of a byte, which links count as
// adapters and in which order, and the key on this machine against /sys/class/net.

#include "platform/adapter_addresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each row pins one rule: 0x0c gives "0c", so a leading zero is kept; 0xa0 gives "a0", so the high
// nibble comes first; and 0xff gives "ff", in lower case.
TEST(ByteToHex, TwoLowerCaseDigitsHighNibbleFirst) {
  const struct {
    std::uint8_t byte;
    const char *hex;
  } rows[] = {{0x00, "00"}, {0x0c, "0c"}, {0xa0, "a0"}, {0xff, "ff"}};
  for (const auto &r : rows) EXPECT_EQ(byte_to_hex(r.byte), r.hex) << int(r.byte);
}

class AdapterAddresses : public testing::Test {
 protected:
  // Resets the address source with an empty function, so the next test, such as the one on this
  // machine's adapters, does not see links left by a table.
  void TearDown() override { set_link_address_source({}); }
  // Feeds the fixed links to adapter_addresses through the source, then maps each address it
  // returns to its key, keeping its order.
  std::vector<std::string> keys(const std::vector<LinkAddress> &links) {
    // The lambda captures the links by value, so they outlive this call's argument.
    set_link_address_source([links] { return links; });
    std::vector<std::string> out;
    for (const std::string &a : adapter_addresses()) out.push_back(adapter_key(a));
    return out;
  }
};

// Traced: the loopback is skipped even when listed first, and so is the all-zero entry. The bridge
// (index 3) is reported before the card (index 2), yet the card's key comes first. The 4-byte
// tunnel gets two zero bytes added, giving "0a:00:00:01:00:00". The 8-byte address keeps only its
// first six bytes.
TEST_F(AdapterAddresses, LoopbackAndZeroSkippedOrderedByIndexShortAddressesFilledWithZeros) {
  const LinkAddress lo{1, true, {0, 0, 0, 0, 0, 0}};
  const LinkAddress zero{4, false, {0, 0, 0, 0, 0, 0}};
  const LinkAddress nic{2, false, {0x00, 0x0c, 0x29, 0x3e, 0x5a, 0xc1}};
  const LinkAddress bridge{3, false, {0x02, 0x42, 0xac, 0x11, 0x00, 0x01}};
  const LinkAddress tunnel{5, false, {0x0a, 0x00, 0x00, 0x01}};
  const LinkAddress infiniband{6, false, {1, 2, 3, 4, 5, 6, 7, 8}};
  const struct {
    const char *what;
    std::vector<LinkAddress> links;
    std::vector<std::string> keys;
  } rows[] = {
      {"loopback first, an all-zero entry", {lo, zero, nic}, {"00:0c:29:3e:5a:c1"}},
      {"index 3 reported before index 2", {lo, bridge, nic}, {"00:0c:29:3e:5a:c1", "02:42:ac:11:00:01"}},
      {"a 4-byte address", {tunnel}, {"0a:00:00:01:00:00"}},
      {"a longer address gives its first six bytes", {infiniband}, {"01:02:03:04:05:06"}},
      {"only the loopback", {lo}, {}},
      {"none", {}, {}},
  };
  for (const auto &r : rows) EXPECT_EQ(keys(r.links), r.keys) << r.what;
}

std::string first_line(const std::filesystem::path &file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The machine's own adapters as /sys/class/net names them: the key of the lowest index that is not
// the loopback (flag 0x8) and not all zero.
std::string expected_machine_key() {
  // Starts at the largest unsigned value, so the first real adapter always takes its place.
  unsigned best_index = ~0u;
  std::string best;
  for (const auto &link : std::filesystem::directory_iterator("/sys/class/net")) {
    const std::string address = first_line(link.path() / "address");
    const unsigned flags = std::stoul(first_line(link.path() / "flags"), nullptr, 16);
    // An address made only of '0' and ':' is all zero and counts as no adapter, as in the table
    // above.
    if ((flags & 0x8) || address.find_first_not_of("0:") == std::string::npos) continue;
    const unsigned index = std::stoul(first_line(link.path() / "ifindex"));
    // Keeps the lowest ifindex, whatever order the directory lists the links in.
    if (index >= best_index) continue;
    best_index = index;
    // Six bytes take 17 characters ("xx:" five times, then "xx"). A shorter address gets ":00" per
    // missing byte, so "0a:00:00:01" (11 characters) becomes 17 after two additions.
    std::string six = address.substr(0, 17);
    while (six.size() < 17) six += six.empty() ? "00" : ":00";
    best = six;
  }
  return best;
}

TEST_F(AdapterAddresses, OnThisMachineTheKeyIsTheLowestIndexedRealAdapter) {
  const std::vector<std::string> addresses = adapter_addresses();
  const std::string expected = expected_machine_key();
  // With no real adapter, adapter_addresses must also give none before the test is skipped.
  if (expected.empty()) {
    EXPECT_TRUE(addresses.empty());
    GTEST_SKIP() << "no adapter besides the loopback on this machine";
  }
  ASSERT_FALSE(addresses.empty());
  EXPECT_EQ(adapter_key(addresses.front()), expected);
}

}  // namespace
