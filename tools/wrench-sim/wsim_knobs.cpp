/*
 * Parses fault selector text and matches requests against it. Selector::parse() splits the text at
 * commas, and parse_item() splits each piece at '#' into a command[:argument] part and a request
 * range. matches() picks which counter of RequestCount to compare by how specific the item is.
 */
#include "wsim_knobs.h"

#include <cstdlib>
#include <stdexcept>

namespace wsim {

// Digits only, from 1 to 0xFFFFFFFE; the upper bound keeps every explicit number below ~0u, the
// default end of an open range.
static unsigned parse_count(const std::string &s, const std::string &whole) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
    throw std::invalid_argument("bad request number in selector \"" + whole + "\"");
  unsigned long v = std::strtoul(s.c_str(), nullptr, 10);
  if (v == 0 || v > 0xFFFFFFFEul)
    throw std::invalid_argument("request numbers start at 1 in selector \"" + whole + "\"");
  return unsigned(v);
}

static int parse_byte(const std::string &s, const char *what, const std::string &whole) {
  // One or two hex digits, so the value is always 0 to 255.
  if (s.empty() || s.size() > 2 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    throw std::invalid_argument(std::string("bad ") + what + " in selector \"" + whole + "\" (two hex digits)");
  return int(std::strtoul(s.c_str(), nullptr, 16));
}

static SelectorItem parse_item(const std::string &s, const std::string &whole) {
  SelectorItem item;
  // "*" keeps every default: any command, any argument, and requests 1 to ~0u.
  if (s == "*")
    return item;
  std::string cmd = s, range;
  size_t hash = s.find('#');
  if (hash != std::string::npos) {
    cmd = s.substr(0, hash);
    range = s.substr(hash + 1);
  }
  size_t colon = cmd.find(':');
  if (colon != std::string::npos) {
    item.argument = parse_byte(cmd.substr(colon + 1), "argument", whole);
    cmd.erase(colon);
    // ":01#3" leaves no command and is refused, so an argument always comes with a command.
    if (cmd.empty())
      throw std::invalid_argument("an argument without its command in selector \"" + whole + "\"");
  }
  if (!cmd.empty())
    item.command = parse_byte(cmd, "command", whole);
  if (hash != std::string::npos) {
    size_t dash = range.find('-');
    if (dash == std::string::npos) {
      item.first = item.last = parse_count(range, whole);
    } else {
      item.first = parse_count(range.substr(0, dash), whole);
      std::string rest = range.substr(dash + 1);
      if (!rest.empty())
        item.last = parse_count(rest, whole);
      if (item.last < item.first)
        throw std::invalid_argument("empty range in selector \"" + whole + "\"");
    }
  } else if (cmd.empty()) {
    // An item with neither a command nor '#', such as an empty piece, is refused.
    throw std::invalid_argument("empty selector item in \"" + whole + "\"");
  }
  return item;
}

Selector Selector::parse(const std::string &text) {
  Selector sel;
  sel.text_ = text;
  if (text.empty())
    throw std::invalid_argument("empty selector");
  size_t begin = 0;
  for (;;) {
    size_t comma = text.find(',', begin);
    // A trailing comma yields an empty piece, which parse_item() refuses.
    sel.items_.push_back(parse_item(text.substr(begin, comma - begin), text));
    if (comma == std::string::npos)
      break;
    begin = comma + 1;
  }
  return sel;
}

// Items are alternatives and the first match wins. The count compared is overall, or of_command
// when a command is given, or of_argument when an argument is given too. Example: "15:01#3"
// matches a 0x15 request with argument 1 whose of_argument is 3, even when its of_command is 5.
bool Selector::matches(uint8_t command, RequestCount count) const {
  for (const SelectorItem &item : items_) {
    unsigned n = count.overall;
    if (item.command >= 0) {
      if (item.command != command)
        continue;
      n = count.of_command;
    }
    if (item.argument >= 0) {
      if (item.argument != count.argument)
        continue;
      n = count.of_argument;
    }
    if (n >= item.first && n <= item.last)
      return true;
  }
  return false;
}

} // namespace wsim
