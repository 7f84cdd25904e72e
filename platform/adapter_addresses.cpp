/*
 * Reads the link addresses from getifaddrs, or from an installed source, and turns them into
 * six-byte adapter addresses in interface order. It also gives their hexadecimal key form.
 */
#include "platform/adapter_addresses.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>

namespace {

LinkAddressSource &link_source() {
  static LinkAddressSource source;
  return source;
}

}  // namespace

std::vector<LinkAddress> system_link_addresses() {
  std::vector<LinkAddress> links;
  ifaddrs *list = nullptr;
  // A failing getifaddrs gives an empty list.
  if (getifaddrs(&list) != 0) return links;
  for (const ifaddrs *a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET) continue;
    const auto *ll = reinterpret_cast<const sockaddr_ll *>(a->ifa_addr);
    // sll_halen is clamped to the size of sll_addr, so the copy stays inside the field.
    const unsigned length = std::min<unsigned>(ll->sll_halen, sizeof ll->sll_addr);
    links.push_back({unsigned(ll->sll_ifindex), (a->ifa_flags & IFF_LOOPBACK) != 0,
                     std::vector<std::uint8_t>(ll->sll_addr, ll->sll_addr + length)});
  }
  freeifaddrs(list);
  return links;
}

void set_link_address_source(LinkAddressSource source) { link_source() = std::move(source); }

std::vector<std::string> adapter_addresses() {
  std::vector<LinkAddress> links = link_source() ? link_source()() : system_link_addresses();
  // The sort is stable, so equal indexes keep the source's order.
  std::stable_sort(links.begin(), links.end(),
                   [](const LinkAddress &a, const LinkAddress &b) { return a.index < b.index; });
  std::vector<std::string> addresses;
  for (const LinkAddress &link : links) {
    std::string six(6, '\0');
    // A four-byte address 0a 0b 0c 0d becomes 0a 0b 0c 0d 00 00.
    std::copy_n(link.address.begin(), std::min<size_t>(6, link.address.size()), six.begin());
    // This tests the whole field, not just the six bytes; an empty field counts as all zero and is
    // dropped.
    const bool zero = std::all_of(link.address.begin(), link.address.end(), [](std::uint8_t b) { return b == 0; });
    if (!link.loopback && !zero) addresses.push_back(six);
  }
  return addresses;
}

std::string byte_to_hex(std::uint8_t byte) {
  static const char digits[] = "0123456789abcdef";
  return {digits[byte >> 4], digits[byte & 0x0f]};
}

std::string adapter_key(const std::string &address) {
  std::string key;
  for (char c : address) {
    if (!key.empty()) key += ':';
    // 0x1b gives "1b"; an empty address gives an empty key.
    key += byte_to_hex(std::uint8_t(c));
  }
  return key;
}
