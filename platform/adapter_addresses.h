#ifndef NORVANE_PLATFORM_ADAPTER_ADDRESSES_H
#define NORVANE_PLATFORM_ADAPTER_ADDRESSES_H

// The hardware addresses of the network adapters, which name the terminal a PC is. The system's link
// list comes through a replaceable source, so tests do not depend on the machine's own adapters.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One link as the system reports it: its interface index, whether it is the loopback, and its address
// field as long as the system states.
struct LinkAddress {
  unsigned index;
  bool loopback;
  std::vector<std::uint8_t> address;
};
using LinkAddressSource = std::function<std::vector<LinkAddress>()>;

// The system's links (getifaddrs, AF_PACKET entries, up or down), in the order it reports them.
std::vector<LinkAddress> system_link_addresses();
// Replaces the system's list; an empty source brings it back.
void set_link_address_source(LinkAddressSource source);

// Six bytes per adapter, by interface index: the first six bytes of its address field, zeros behind a
// shorter one. The loopback and all-zero addresses are no adapters (the loopback would give every PC
// the same key).
std::vector<std::string> adapter_addresses();

// Two lower-case hexadecimal digits, high nibble first.
std::string byte_to_hex(std::uint8_t byte);
// An adapter address as a terminal key: each byte by byte_to_hex, joined by ":".
std::string adapter_key(const std::string &address);

#endif
