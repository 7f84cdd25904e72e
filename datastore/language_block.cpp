#include "datastore/language_block.h"

#include "Misc/program_output.h"
#include "FetchIStream_common.h"
#include "Misc/Check.h"
#include "Misc/TextComposition.h"
#include "datastore/builtin_language.h"
#include "Hooks/i18n.h"

#include <algorithm>

uint16_t language_key(const std::string &code) {
  if (code.size() < 2) return 0;
  return uint16_t(uint8_t(code[0]) | uint8_t(code[1]) << 8);
}

std::string language_code(uint16_t key) {
  return key ? std::string{char(key & 0xFF), char(key >> 8)} : std::string();
}

bool is_language_code(const std::string &code) {
  return code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

namespace {

// Column list "idx,<prefix>1,...": the values of one glyph in the order they are laid out.
std::string font_columns(const char *letters, int per_letter) {
  std::string columns = "idx";
  for (const char *letter = letters; *letter; ++letter)
    for (int n = 1; n <= per_letter; ++n) columns += "," + std::string(1, *letter) + std::to_string(n);
  return columns;
}

// Appends the glyphs of one font table; refuses a table that does not hold exactly `glyphs` rows.
void read_font(LanguageBlockImage &block, const std::string &query, uint32_t glyphs, uint32_t glyph_bytes,
               const char *refusal) {
  Query q(query);
  Query_Row row;
  uint32_t rows = 0;
  while ((q >> row).good()) {
    int idx;
    row >> idx;  // it only sorts
    for (uint32_t i = 0; i < glyph_bytes; ++i) {
      int value;
      row >> value;
      if (rows < glyphs) block.data[block.length++] = uint8_t(value & 0xFF);
    }
    ++rows;
  }
  // The header's offsets hold only for whole fonts: a glyph more or less shifts every part behind it.
  if (rows != glyphs) throw LanguageRefused(TextComposition(norvane_tr(refusal)).arg(rows).str());
}

}  // namespace

LanguageBlockImage read_language_block(const std::string &code) {
  ADN_CHECK(is_language_code(code));  // table names are made of it
  LanguageBlockImage block;
  block.header = builtin_language_header;
  block.header[4] = uint8_t(code[0]);
  block.header[5] = uint8_t(code[1]);

  const std::string small_table = "fontmap_small_" + code;
  program_line(repeat_stream::output) << "SQL: tabname" << small_table;
  read_font(block, "select " + font_columns("b", 16) + " from " + small_table + " order by idx", small_font_glyphs,
            small_glyph_bytes, N_("the small font has %1 glyphs instead of 128"));
  read_font(block, "select " + font_columns("abcd", 16) + " from fontmap_big_" + code + " order by idx",
            big_font_glyphs, big_glyph_bytes, N_("the big font has %1 glyphs instead of 96"));

  Query q("SELECT seq,length(textQ87),textQ87 from texte_" + code + " order by seq");
  Query_Row row;
  uint64_t needed = block.length;
  while ((q >> row).good()) {
    int seq, n;
    std::string text;
    row >> seq >> n >> text;
    // length() counts characters; of a text it never exceeds the bytes, which bound the copy.
    const size_t bytes = std::min<size_t>(size_t(std::max(n, 0)), text.size());
    if (bytes > 255)
      throw LanguageRefused(TextComposition(norvane_tr("the text with seq %1 is longer than 255 bytes")).arg(seq).str());
    needed += 1 + bytes;
    if (needed > language_data_capacity) continue;  // counted on for the message, never written
    block.data[block.length++] = uint8_t(bytes);
    std::copy_n(text.begin(), bytes, block.data.begin() + block.length);
    block.length += uint32_t(bytes);
  }
  if (needed > language_data_capacity)
    throw LanguageRefused(
        TextComposition(norvane_tr("the block needs %1 bytes, the wrench holds 10744")).arg(needed).str());
  return block;
}
