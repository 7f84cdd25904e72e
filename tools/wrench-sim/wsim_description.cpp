/*
 * Reads a text description of a simulated wrench, made of "[section]" lines followed by "key =
 * value" lines, into a WrenchState, and writes a state back out in that format. parse_description
 * walks the lines and remembers the current section. It hands each key to a per-section helper
 * that writes into a Draft. The [fastener], [sequence], [result] and [chunk] headers each append a
 * new entry, which the keys that follow fill in. After the last line, build_image either takes the
 * raw image as given or assembles it from chunks in a fixed order. Helpers throw
 * std::invalid_argument, which is rethrown as DescriptionError carrying the line number.
 */
#include "wsim_description.h"

#include "wsim_image.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <locale>
#include <map>
#include <sstream>
#include <vector>

namespace wsim {

namespace {

using Block = std::array<uint8_t, kBlockSize>;

// block holds the fastener's raw block bytes. has_position records whether byte 2 was given
// explicitly through position or raw; if it was not, build_image writes the list index there.
struct Fastener {
  Block block{};
  std::string name;
  bool has_position = false;
};

// position stays -1 unless a position key is given, and in that case build_image uses the
// sequence's list index instead.
struct Sequence {
  std::string name;
  Bytes steps;
  int position = -1;
};

// offset counts seconds after the time base. When a time key sets absolute, build_image ignores
// offset and subtracts the time base from time instead.
struct Result {
  uint8_t sequence = 0, fastener = 0;
  uint32_t offset = 0;
  bool absolute = false;
  int64_t time = 0;
  int32_t torque = 0;
  int16_t angle = 0;
};

// Everything read, before the image is put together.
struct Draft {
  WrenchState state;
  std::array<uint8_t, kSettingsSize> settings{};
  // Used by build_image both as the chunk's length byte and as the size the settings bytes are cut
  // or zero-padded to.
  int settings_length = kSettingsSize;
  Block preset{};
  std::vector<Fastener> fasteners;
  std::vector<Sequence> sequences;
  std::vector<Bytes> chunks;
  std::vector<Result> results;
  uint32_t time_base = 0;
  // Set by any [image] raw line. When set, build_image uses image as it stands and ignores the
  // settings, preset, lists, chunks and results.
  bool raw_image = false;
  Bytes image;
  // Counts the top lines already written, so each new line fills the next of the four slots.
  unsigned top_loads = 0;
  // Set by any [upload] key. Only when it is set does parse_description copy upload_header into
  // the state.
  bool upload = false;
  std::array<uint8_t, 8> upload_header{};
};

// Strips spaces, tabs and carriage returns at both ends, so files with CRLF line ends parse the
// same. A blank-only string gives an empty one.
std::string trim(const std::string &s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos)
    return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Hex needs a "0x" or "0X" prefix followed by digits and takes no sign, so "0x1F" gives 31;
// decimal may carry a sign. errno catches long long overflow, *end catches trailing characters,
// and an unmoved end catches a missing number. The range check is inclusive at both ends.
int64_t parse_int(const std::string &v, int64_t min, int64_t max) {
  std::string s = trim(v);
  if (s.empty())
    throw std::invalid_argument("a number is missing");
  bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  errno = 0;
  char *end = nullptr;
  long long n = std::strtoll(s.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
  if (errno || *end || end == s.c_str() + (hex ? 2 : 0))
    throw std::invalid_argument("\"" + s + "\" is not a number");
  if (n < min || n > max)
    throw std::invalid_argument("\"" + s + "\" is out of range " + std::to_string(min) + ".." +
                                std::to_string(max));
  return n;
}

// Splits on whitespace and checks each word against the same range. Blank input gives an empty
// vector, so callers check the count themselves.
std::vector<int64_t> parse_ints(const std::string &v, int64_t min, int64_t max) {
  std::vector<int64_t> out;
  std::stringstream in(v);
  // The classic locale keeps what counts as whitespace independent of the global locale.
  in.imbue(std::locale::classic());
  std::string word;
  while (in >> word)
    out.push_back(parse_int(word, min, max));
  return out;
}

// Accepts only these exact lower-case words.
bool parse_bool(const std::string &v) {
  std::string s = trim(v);
  if (s == "yes" || s == "true" || s == "1")
    return true;
  if (s == "no" || s == "false" || s == "0")
    return false;
  throw std::invalid_argument("\"" + s + "\" is not yes or no");
}

// Rejects any byte count other than n, so a raw block can never be partly filled.
Bytes parse_fixed_hex(const std::string &v, size_t n) {
  Bytes b = from_hex(v);
  if (b.size() != n)
    throw std::invalid_argument(std::to_string(n) + " bytes expected, " + std::to_string(b.size()) + " given");
  return b;
}

// A whole block given as hex.
template <size_t N> void set_raw(std::array<uint8_t, N> &block, const std::string &v) {
  // N comes from the array type, so the hex must hold exactly the array's size.
  Bytes raw = parse_fixed_hex(v, N);
  std::copy(raw.begin(), raw.end(), block.begin());
}

// "M.m.p" (major first) or "M.m.p.x" into the four version bytes, byte 2 being the major number.
std::array<uint8_t, 4> parse_version(const std::string &v) {
  std::vector<int64_t> parts;
  std::stringstream in(trim(v));
  std::string part;
  while (std::getline(in, part, '.'))
    parts.push_back(parse_int(part, 0, 255));
  if (parts.size() < 3 || parts.size() > 4)
    throw std::invalid_argument("version \"" + v + "\" is not major.minor.patch");
  return {uint8_t(parts[2]), uint8_t(parts[1]), uint8_t(parts[0]), uint8_t(parts.size() > 3 ? parts[3] : 0)};
}

std::string version_text(const std::array<uint8_t, 4> &b) {
  std::string s = std::to_string(b[2]) + "." + std::to_string(b[1]) + "." + std::to_string(b[0]);
  if (b[3])
    s += "." + std::to_string(b[3]);
  return s;
}

// Block layout: byte 2 position, 3 attention, 4..7 preload, 8..11 target, 12 packed bit fields, 13
// unit, 14..15 angle, 16..25 five 16-bit values. Keys apply in file order, so field keys written
// after raw overwrite its bytes.
void block_field(Block &b, const std::string &key, const std::string &v) {
  if (key == "raw") {
    set_raw(b, v);
  } else if (key == "position") {
    b[2] = uint8_t(parse_int(v, 0, 255));
  } else if (key == "attention") {
    b[3] = uint8_t(parse_int(v, 0, 255));
  } else if (key == "preload") {
    // Signed 32-bit input is stored as its two's-complement bit pattern.
    put_u32(&b[4], uint32_t(parse_int(v, INT32_MIN, INT32_MAX)));
  } else if (key == "target") {
    put_u32(&b[8], uint32_t(parse_int(v, INT32_MIN, INT32_MAX)));
  } else if (key == "mode") {
    // Byte 12 packs mode in bits 0-1, method in bits 2-3, tol_torque in bits 4-5 and tol_angle in
    // bits 6-7. Each key clears and sets only its own bits.
    b[12] = uint8_t((b[12] & ~3) | parse_int(v, 0, 3));
  } else if (key == "method") {
    int64_t m = parse_int(v, 0, 12);
    // Method values are already shifted into bits 2-3, so only multiples of four fit. For example,
    // 8 sets bit 3.
    if (m % 4)
      throw std::invalid_argument("method is 0, 4, 8 or 12");
    b[12] = uint8_t((b[12] & ~12) | m);
  } else if (key == "tol_torque") {
    // Example: 2 becomes 0x20 in bits 4-5.
    b[12] = uint8_t((b[12] & ~0x30) | parse_int(v, 0, 3) << 4);
  } else if (key == "tol_angle") {
    b[12] = uint8_t((b[12] & ~0xC0) | parse_int(v, 0, 3) << 6);
  } else if (key == "unit") {
    b[13] = uint8_t(parse_int(v, 0, 255));
  } else if (key == "angle") {
    put_u16(&b[14], uint16_t(parse_int(v, INT16_MIN, INT16_MAX)));
  } else if (key == "upper" || key == "lower" || key == "upper_angle" || key == "lower_angle" ||
             key == "extension") {
    static const std::map<std::string, size_t> at{
        {"upper", 16}, {"lower", 18}, {"upper_angle", 20}, {"lower_angle", 22}, {"extension", 24}};
    // The lookup cannot miss, because the condition above admits only keys present in the map.
    put_u16(&b[at.at(key)], uint16_t(parse_int(v, 0, 0xFFFF)));
  } else {
    throw std::invalid_argument("unknown key \"" + key + "\"");
  }
}

// Writes identity fields and the wrench-wide state. Each key only overwrites its own field, so
// keys that are not given keep the WrenchState defaults.
void device_field(Draft &d, const std::string &key, const std::string &v) {
  Identity &id = d.state.id;
  if (key == "type")
    id.type = uint8_t(parse_int(v, 0, 255));
  else if (key == "bootloader")
    id.bootloader = parse_bool(v);
  else if (key == "hardware")
    id.hardware = uint8_t(parse_int(v, 0, 255));
  else if (key == "bootloader_version")
    id.bootloader_version = parse_version(v);
  else if (key == "firmware_version")
    id.firmware_version = parse_version(v);
  else if (key == "serial")
    id.serial = uint32_t(parse_int(v, 0, UINT32_MAX));
  else if (key == "extra")
    id.extra = uint8_t(parse_int(v, 0, 255));
  else if (key == "tail") {
    set_raw(id.tail, v);
  } else if (key == "minor")
    id.minor = uint8_t(parse_int(v, 0, 255));
  else if (key == "info_length")
    id.info_length = uint8_t(parse_int(v, 15, 21));
  else if (key == "range")
    id.range_code = int32_t(parse_int(v, INT32_MIN, INT32_MAX));
  else if (key == "nominal")
    id.nominal = uint32_t(parse_int(v, 0, UINT32_MAX));
  else if (key == "name") {
    // The limit counts bytes, so multibyte UTF-8 characters use up more than one of the 16.
    if (v.size() > 16)
      throw std::invalid_argument("the name holds at most 16 characters");
    id.name = v;
  } else if (key == "lock")
    d.state.lock = uint8_t(parse_int(v, 0, 255));
  else if (key == "clock")
    d.state.clock_offset = parse_int(v, 0, UINT32_MAX) - int64_t(std::time(nullptr));
  else if (key == "clock_offset")
    d.state.clock_offset = parse_int(v, INT32_MIN, INT32_MAX);
  else if (key == "language") {
    std::string s = trim(v);
    if (s.size() != 2)
      throw std::invalid_argument("the language is two letters");
    d.state.language = s;
  } else if (key == "activated")
    d.state.activated = int(parse_int(v, -1, 255));
  else
    throw std::invalid_argument("unknown key \"" + key + "\"");
}

// The 40 counter bytes are: head 0..3, four top loads 4..19, their times 20..35 and the total
// 36..39. The second top line, for example, writes bytes 8 and 24.
void loads_field(Draft &d, const std::string &key, const std::string &v) {
  auto &b = d.state.load_counters;
  if (key == "raw") {
    set_raw(b, v);
  } else if (key == "head") {
    put_u32(&b[0], uint32_t(parse_int(v, 0, UINT32_MAX)));
  } else if (key == "total") {
    put_u32(&b[36], uint32_t(parse_int(v, INT32_MIN, INT32_MAX)));
  } else if (key == "top") {
    // The wide range lets the load be signed and the time unsigned; both are stored as 32 bits.
    std::vector<int64_t> n = parse_ints(v, INT32_MIN, UINT32_MAX);
    if (n.size() != 2)
      throw std::invalid_argument("top is \"<load> <time>\"");
    if (d.top_loads >= 4)
      throw std::invalid_argument("at most four top loads");
    put_u32(&b[4 + 4 * d.top_loads], uint32_t(n[0]));
    put_u32(&b[20 + 4 * d.top_loads], uint32_t(n[1]));
    ++d.top_loads;
  } else {
    throw std::invalid_argument("unknown key \"" + key + "\"");
  }
}

// The 64 message bytes are: head 0..1, current mask 2..3, fourteen stamps 4..59 and the
// acknowledged mask 60..63. Stamp 13 lands at byte 56.
void messages_field(Draft &d, const std::string &key, const std::string &v) {
  auto &b = d.state.messages;
  if (key == "raw") {
    set_raw(b, v);
  } else if (key == "head") {
    put_u16(&b[0], uint16_t(parse_int(v, 0, 0xFFFF)));
  } else if (key == "current") {
    put_u16(&b[2], uint16_t(parse_int(v, 0, 0xFFFF)));
  } else if (key == "acknowledged") {
    put_u32(&b[60], uint32_t(parse_int(v, 0, UINT32_MAX)));
  } else if (key == "stamp") {
    std::vector<int64_t> n = parse_ints(v, 0, UINT32_MAX);
    if (n.size() != 2 || n[0] > 13)
      throw std::invalid_argument("stamp is \"<message 0..13> <time>\"");
    put_u32(&b[4 + 4 * n[0]], uint32_t(n[1]));
  } else {
    throw std::invalid_argument("unknown key \"" + key + "\"");
  }
}

// build_image overwrites bytes 0 and 1 of these settings with the tag and the length, so raw
// values there do not survive into the image.
void settings_field(Draft &d, const std::string &key, const std::string &v) {
  auto &b = d.settings;
  if (key == "raw") {
    set_raw(b, v);
  } else if (key == "length") {
    // The value may exceed the 40 stored bytes. build_image then pads the chunk with zeros, and a
    // smaller value cuts it short.
    d.settings_length = int(parse_int(v, 0, 255));
  } else if (key == "debug" || key == "tare" || key == "byte4" || key == "power_off") {
    static const std::map<std::string, size_t> at{{"debug", 2}, {"tare", 3}, {"byte4", 4}, {"power_off", 5}};
    b[at.at(key)] = uint8_t(parse_int(v, 0, 255));
  } else if (key == "cycles" || key == "flags" || key == "switches" || key == "password" || key == "tail") {
    static const std::map<std::string, size_t> at{
        {"cycles", 6}, {"flags", 16}, {"switches", 18}, {"password", 36}, {"tail", 38}};
    put_u16(&b[at.at(key)], uint16_t(parse_int(v, 0, 0xFFFF)));
  } else if (key == "limit") {
    put_u32(&b[8], uint32_t(parse_int(v, 0, UINT32_MAX)));
  } else if (key == "next_calibration") {
    put_u32(&b[12], uint32_t(parse_int(v, 0, UINT32_MAX)));
  } else if (key == "identity") {
    if (v.size() > 16)
      throw std::invalid_argument("the identity holds at most 16 characters");
    // Blanking all 16 bytes first leaves a shorter identity blank-padded. The length check counts
    // bytes.
    std::fill(b.begin() + 20, b.begin() + 36, ' ');
    std::copy(v.begin(), v.end(), b.begin() + 20);
  } else {
    throw std::invalid_argument("unknown key \"" + key + "\"");
  }
}

void result_field(Result &r, const std::string &key, const std::string &v) {
  // Indexes below 0x80: a result chunk's first byte is its tag.
  if (key == "sequence")
    r.sequence = uint8_t(parse_int(v, 0, 127));
  else if (key == "fastener")
    r.fastener = uint8_t(parse_int(v, 0, 255));
  else if (key == "offset")
    r.offset = uint32_t(parse_int(v, 0, 0xFFFFFF));
  else if (key == "time") {
    // Once time is given, absolute stays true, so an offset key in the same section no longer
    // matters.
    r.absolute = true;
    r.time = parse_int(v, 0, UINT32_MAX);
  } else if (key == "torque")
    r.torque = int32_t(parse_int(v, -0x800000, 0x7FFFFF));
  else if (key == "angle")
    r.angle = int16_t(parse_int(v, INT16_MIN, INT16_MAX));
  else
    throw std::invalid_argument("unknown key \"" + key + "\"");
}

void upload_field(Draft &d, const std::string &key, const std::string &v) {
  // Any key marks the upload, even without a header line. In that case the header stays all zeros.
  d.upload = true;
  if (key == "header") {
    set_raw(d.upload_header, v);
  } else if (key == "byte") {
    d.state.language_byte = uint8_t(parse_int(v, 0, 255));
  } else if (key == "data") {
    // Each data line appends, so long data may span several lines.
    Bytes b = from_hex(v);
    d.state.language_data.insert(d.state.language_data.end(), b.begin(), b.end());
  } else {
    throw std::invalid_argument("unknown key \"" + key + "\"");
  }
}

// Works on the fully read Draft, so results can use a time_base set on any line of the file.
void build_image(Draft &d) {
  if (d.raw_image) {
    // Copied even when empty, which is how "raw =" alone yields an empty image.
    d.state.image = d.image;
    return;
  }
  Bytes &img = d.state.image;
  img.clear();
  append_chunk(img, marker_chunk());
  append_chunk(img, time_base_chunk(d.time_base));
  Bytes settings(d.settings.begin(), d.settings.end());
  // Example: length 20 gives 20 bytes beginning 86 14; length 50 gives the 40 bytes followed by
  // ten zeros.
  settings.resize(size_t(d.settings_length), 0);
  if (settings.size() > 0)
    settings[0] = 0x86;
  if (settings.size() > 1)
    settings[1] = uint8_t(d.settings_length);
  append_chunk(img, settings);
  append_chunk(img, preset_chunk(d.preset));
  // The length byte counts the whole chunk: what does not fit it would silently wrap.
  auto fits = [](const char *what, size_t i, size_t length) {
    if (length > 0xFF)
      throw DescriptionError(std::string(what) + " " + std::to_string(i) + ": name and steps make " +
                             std::to_string(length) + " bytes, a chunk holds at most 255");
  };
  for (size_t i = 0; i < d.fasteners.size(); ++i) {
    // Works on a copy, so filling in the default position leaves the Draft's list unchanged.
    Fastener f = d.fasteners[i];
    if (!f.has_position)
      f.block[2] = uint8_t(i);
    // The text is converted before the length check, so the check counts device bytes rather than
    // UTF-8 bytes.
    const std::string name = to_device_text(f.name);
    fits("fastener", i, kBlockSize + name.size());
    append_chunk(img, fastener_chunk(f.block, name));
  }
  for (size_t i = 0; i < d.sequences.size(); ++i) {
    const Sequence &s = d.sequences[i];
    const std::string name = to_device_text(s.name);
    // The length counts four bytes in addition to the steps and the name.
    fits("sequence", i, 4 + s.steps.size() + name.size());
    append_chunk(img, sequence_chunk(uint8_t(s.position >= 0 ? s.position : int(i)), s.steps, name));
  }
  // Inserted directly rather than through append_chunk, so the bytes keep any wrong length or tag
  // exactly as written.
  for (const Bytes &c : d.chunks)
    img.insert(img.end(), c.begin(), c.end());
  for (const Result &r : d.results) {
    // Example: with time_base 1000, time 1060 gives offset 60, while time 900 gives -40 and
    // throws.
    int64_t offset = r.absolute ? r.time - int64_t(d.time_base) : r.offset;
    if (offset < 0 || offset > 0xFFFFFF)
      throw DescriptionError("a result time lies outside 0..16777215 s after the time base");
    Bytes c = result_chunk(r.sequence, r.fastener, uint32_t(offset), r.torque, r.angle);
    img.insert(img.end(), c.begin(), c.end());
  }
}

} // namespace

// Replaces one two-byte and one three-byte UTF-8 sequence with the single bytes 0x60 and 0x7F, and
// copies every other byte unchanged. A sequence cut off at the end of the string does not match
// and is copied as is.
std::string to_device_text(const std::string &utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8.compare(i, 2, "\xC2\xB0") == 0) {
      out += '\x60';
      i += 1;
    } else if (utf8.compare(i, 3, "\xE2\x8F\xA3") == 0) {
      out += '\x7F';
      i += 2;
    } else {
      out += utf8[i];
    }
  }
  return out;
}

WrenchState parse_description(const std::string &text) {
  Draft d;
  // These defaults are set before any line is read, so settings keys and raw can still override
  // them.
  d.settings[4] = 0x0C;
  put_u16(&d.settings[18], 0x1FFF);
  std::string section;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted from 1 and including blank and comment lines, so error messages point at the line as
    // it appears in the file.
    ++number;
    try {
      // A comment starts at '#' at the beginning of a line or after a blank.
      for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
          // Stripping happens before trimming, so a '#' inside a word such as "a#b" stays part of
          // the value.
          line.erase(i);
          break;
        }
      line = trim(line);
      if (line.empty())
        continue;
      if (line.front() == '[') {
        if (line.back() != ']')
          throw std::invalid_argument("section line without ']'");
        // Each repeated list header appends a fresh entry that the following keys fill. A repeated
        // [device] or [settings] header simply resumes the same target.
        section = trim(line.substr(1, line.size() - 2));
        if (section == "fastener")
          d.fasteners.emplace_back();
        else if (section == "sequence")
          d.sequences.emplace_back();
        else if (section == "result")
          d.results.emplace_back();
        else if (section == "chunk")
          d.chunks.emplace_back();
        else if (section != "device" && section != "loads" && section != "messages" && section != "settings" &&
                 section != "preset" && section != "image" && section != "upload")
          throw std::invalid_argument("unknown section [" + section + "]");
        continue;
      }
      size_t eq = line.find('=');
      if (eq == std::string::npos)
        throw std::invalid_argument("\"key = value\" expected");
      std::string key = trim(line.substr(0, eq));
      // The value is trimmed here, so field helpers see no surrounding blanks.
      std::string value = trim(line.substr(eq + 1));
      if (section.empty())
        throw std::invalid_argument("a key before the first section");
      if (section == "device")
        device_field(d, key, value);
      else if (section == "loads")
        loads_field(d, key, value);
      else if (section == "messages")
        messages_field(d, key, value);
      else if (section == "settings")
        settings_field(d, key, value);
      else if (section == "preset")
        block_field(d.preset, key, value);
      else if (section == "fastener") {
        // Always valid, because entering the section appended an entry.
        Fastener &f = d.fasteners.back();
        if (key == "name")
          f.name = value;
        else
          block_field(f.block, key, value);
        // raw also counts as giving a position, because it supplies byte 2.
        if (key == "position" || key == "raw")
          f.has_position = true;
      } else if (section == "sequence") {
        Sequence &s = d.sequences.back();
        if (key == "name")
          s.name = value;
        else if (key == "position")
          s.position = int(parse_int(value, 0, 255));
        else if (key == "steps") {
          // steps replaces the list, unlike hex and data lines, which append.
          s.steps.clear();
          for (int64_t step : parse_ints(value, 0, 255))
            s.steps.push_back(uint8_t(step));
        } else
          throw std::invalid_argument("unknown key \"" + key + "\"");
      } else if (section == "result") {
        result_field(d.results.back(), key, value);
      } else if (section == "chunk") {
        if (key != "hex")
          throw std::invalid_argument("unknown key \"" + key + "\"");
        Bytes b = from_hex(value);
        d.chunks.back().insert(d.chunks.back().end(), b.begin(), b.end());
      } else if (section == "image") {
        if (key == "time_base")
          d.time_base = uint32_t(parse_int(value, 0, UINT32_MAX));
        else if (key == "raw") {
          d.raw_image = true;
          Bytes b = from_hex(value);
          d.image.insert(d.image.end(), b.begin(), b.end());
        } else
          throw std::invalid_argument("unknown key \"" + key + "\"");
      } else if (section == "upload") {
        upload_field(d, key, value);
      }
    } catch (const std::invalid_argument &e) {
      // Only std::invalid_argument is converted; the line number is placed ahead of the helper's
      // message.
      throw DescriptionError("line " + std::to_string(number) + ": " + e.what());
    }
  }
  // The header is copied only when the file had an upload section, so no language header is set
  // otherwise.
  if (d.upload)
    d.state.language_header = d.upload_header;
  // Runs after all lines because results depend on time_base, which may appear later in the file.
  build_image(d);
  return d.state;
}

WrenchState load_description(const std::string &path) {
  std::ifstream in(path);
  if (!in)
    throw DescriptionError("cannot read " + path);
  std::stringstream all;
  all << in.rdbuf();
  try {
    return parse_description(all.str());
  } catch (const DescriptionError &e) {
    throw DescriptionError(path + ": " + e.what());
  }
}

// Writes device fields as keys, the load and message blocks as single raw lines, and the image as
// 32-byte hex lines. Settings, preset and the lists appear only inside that image hex.
std::string description_text(const WrenchState &s) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  auto hex_lines = [&out](const char *key, const Bytes &b) {
    for (size_t i = 0; i < b.size(); i += 32)
      out << key << " = " << to_hex(b.data() + i, std::min<size_t>(32, b.size() - i)) << "\n";
  };
  const Identity &id = s.id;
  out << "# state of the simulated wrench\n[device]\n"
      << "type = " << int(id.type) << "\nbootloader = " << (id.bootloader ? "yes" : "no")
      << "\nhardware = " << int(id.hardware) << "\nbootloader_version = " << version_text(id.bootloader_version)
      << "\nfirmware_version = " << version_text(id.firmware_version) << "\nserial = " << id.serial
      << "\nextra = " << int(id.extra) << "\ntail = " << to_hex(id.tail.data(), 4) << "\nminor = " << int(id.minor)
      << "\ninfo_length = " << int(id.info_length) << "\nrange = " << id.range_code << "\nnominal = " << id.nominal
      << "\nname = " << id.name << "\nlock = " << int(s.lock) << "\nclock_offset = " << s.clock_offset
      << "\nlanguage = " << s.language << "\nactivated = " << s.activated << "\n";
  out << "\n[loads]\nraw = " << to_hex(s.load_counters.data(), s.load_counters.size()) << "\n";
  out << "\n[messages]\nraw = " << to_hex(s.messages.data(), s.messages.size()) << "\n";
  out << "\n[image]\n";
  // An empty image is still written as "raw =", so reading the dump back sets raw_image and does
  // not build a new image.
  if (s.image.empty())
    out << "raw =\n";
  hex_lines("raw", s.image);
  // The upload section appears only when a language header exists, matching how parse_description
  // sets the header.
  if (s.language_header) {
    out << "\n[upload]\nheader = " << to_hex(s.language_header->data(), 8) << "\nbyte = " << int(s.language_byte)
        << "\n";
    hex_lines("data", s.language_data);
  }
  return out.str();
}

void save_description(const WrenchState &state, const std::string &path) {
  std::ofstream out(path, std::ios::trunc);
  out << description_text(state);
  // The stream is checked after writing, so a failure to open the file or to write it throws.
  if (!out)
    throw std::runtime_error("cannot write " + path);
}

// Returns the section and key reference for the format parsed above.
const char *description_help() {
  return R"(DESCRIPTION FILE
  Lines "key = value" in sections; '#' at the start of a line or after a blank starts a comment.
  Numbers are decimal or 0x-hex; byte strings are hex pairs ("86 28 00 ..."). Every key is optional.
  Times are seconds since 1970 UTC; torques 0.001 N·m; angles 0.1 degree; extension 0.1 mm.

  [device]   type (20 VARNHOLTEK Q87, 21 KESTRO Q87; default 21), bootloader (yes/no: start in
             the bootloader), hardware (version byte), bootloader_version and firmware_version
             (major.minor.patch), serial, extra (byte after the serial), tail (4 bytes), minor,
             info_length (payload bytes of the device-info answer, 15..21, default 21),
             range (range code = nominal N·m x 100, e.g. 20000), nominal (e.g. 200000),
             name (16 characters at most, sent blank-padded), lock (state byte: 1 locked,
             0 unlocked), clock (the wrench's time at start) or clock_offset (wrench minus PC,
             seconds), language (two letters, e.g. DE), activated (position of the last
             activated sequence).
  [loads]    total, top = "<load> <time>" (up to four lines, in order), head (bytes 0..3),
             or raw (40 bytes).
  [messages] current (mask, bit n = message n, 0 = active; default 0xFFFF), acknowledged
             (32 bits, 0 = acknowledged; default 0xFFFFFFFF), stamp = "<message 0..13> <time>"
             (default none), head (bytes 0..1), or raw (64 bytes).
  [settings] the 40-byte settings chunk: debug, tare (0..7), byte4 (default 12), power_off
             (minutes), cycles (bytes 6..7), limit (bytes 8..11), next_calibration, flags,
             switches (default 0x1FFF), identity (16 characters, blank-padded), password, tail
             (bytes 38..39), raw (40 bytes); length (the chunk's length byte, 40 unless a wrong
             length is wanted: the chunk then holds that many bytes).
  [preset]   the direct preset; the fastener keys below without name.
  [fastener] one per fastener, in list order: name, attention (%), preload, target, mode
             (0 Indicating, 1 Peak-hold, 2 Click, 3 not set), method (0 Torque, 4 Angle,
             8 Torque(+Angle), 12 Angle(+Torque)), tol_torque and tol_angle (0 off, 1 percent,
             2 absolute), unit (byte 13: 0 N·m, 1 in·lb, 2 ft·lb, 3 ft·oz), angle, upper and
             lower (torque tolerances, 32768 = 100 %), upper_angle, lower_angle, extension,
             position (default: the list index), raw (26 block bytes).
  [sequence] one per sequence, in list order: name, steps (fastener indexes, e.g. "0 1 0"),
             position (default: the list index).
  [chunk]    hex = any chunk bytes, put into the image as they stand (wrong lengths, unknown
             tags); several hex lines append.
  [result]   one per result: sequence (0..127), fastener (0..255; indexes past the lists are
             allowed), offset (seconds after the time base) or time, torque, angle.
  [image]    time_base; raw = the whole image in hex (several lines append; "raw =" alone is an
             empty image). Without raw the image is built in this order: 85 04 01 00, the time
             base, settings, preset, fasteners, sequences, [chunk]s, results.
  [upload]   the last language block received: header (8 bytes), byte, data (lines append).
  The dump (--dump) is written in this same format.
)";
}

} // namespace wsim
