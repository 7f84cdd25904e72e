#include "widgets/xls/SharedStrings.h"

#include "Misc/Check.h"

#include <algorithm>

namespace YExcel {

uint32_t SharedStrings::add_8bit(const char *text, size_t length) {
  key.assign(1, '\0');
  key.append(text, length);
  return add();
}

uint32_t SharedStrings::add_utf16(const char16_t *text, size_t length) {
  key.assign(1 + 2 * length, '\1');
  for (size_t i = 0; i < length; ++i) {
    key[1 + 2 * i] = char(text[i] & 0xFF);
    key[2 + 2 * i] = char(text[i] >> 8);
  }
  return add();
}

uint32_t SharedStrings::add() {
  ADN_CHECK(key.size() > 1);
  // Most adds meet a text already there: looked up in the reused key, a copy only when new.
  const auto known = index.find(key);
  if (known != index.end()) return known->second;
  const auto added = index.emplace(key, uint32_t(order.size())).first;
  order.push_back(&added->first);
  return added->second;
}

void SharedStrings::write(RecordWriter &w, uint32_t references) const {
  // One EXTSST entry for every `bucket` strings, as Excel sizes them (about 128 entries); the
  // count is a 16-bit field, so a table of millions of strings gets more entries, never too many
  // for the record.
  const size_t bucket = std::min<size_t>(0xFFFF, std::max<size_t>(8, order.size() / 128 + 1));
  std::vector<std::pair<uint32_t, uint16_t>> buckets;
  std::u16string units;

  w.begin(biff8::id_sst);
  w.u32(references);
  w.u32(uint32_t(order.size()));
  for (size_t i = 0; i < order.size(); ++i) {
    const std::string &s = *order[i];
    const uint8_t flags = uint8_t(s[0]);
    const size_t unit = flags ? 2 : 1;
    const size_t length = s.size() - 1;
    if (unit == 2) {
      units.resize(length / 2);
      for (size_t u = 0; u < units.size(); ++u)
        units[u] = char16_t(uint8_t(s[1 + 2 * u]) | uint8_t(s[2 + 2 * u]) << 8);
    }
    // A string's header and its first character (both units of a pair) never part.
    const size_t first = unit == 2 && utf16_cut(units.data(), units.size(), 1) == 0 ? 2 : 1;
    if (w.room() < 3 + first * unit) {
      w.end();
      w.begin(biff8::id_continue);
    }
    if (i % bucket == 0) buckets.emplace_back(uint32_t(w.position()), uint16_t(w.position() - w.record_start()));
    w.u16(uint16_t(length / unit));
    w.u8(flags);
    // Characters that do not fit go on in a CONTINUE record, which starts with the flags again;
    // neither a UTF-16 unit nor a surrogate pair is parted, as readers decode each piece alone.
    for (size_t done = 0;;) {
      size_t take = std::min(length - done, w.room() / unit * unit);
      if (unit == 2) take = 2 * utf16_cut(units.data() + done / 2, (length - done) / 2, take / 2);
      w.bytes(s.data() + 1 + done, take);
      done += take;
      if (done == length) break;
      w.end();
      w.begin(biff8::id_continue);
      w.u8(flags);
    }
  }
  w.end();

  w.begin(biff8::id_extsst);
  w.u16(uint16_t(bucket));
  for (const auto &b : buckets) {
    w.u32(b.first);
    w.u16(b.second);
    w.u16(0);
  }
  w.end();
}

}  // namespace YExcel
