#ifndef NORVANE_DATASTORE_LANGUAGE_BLOCK_H
#define NORVANE_DATASTORE_LANGUAGE_BLOCK_H

// The wrench language block as the language database describes it: the small font (128 glyphs of
// 16 bytes), the big font (96 glyphs of 64 bytes) and the texts, each a length byte and its bytes,
// behind an 8-byte header that holds the two offsets and the language's letters.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

constexpr uint32_t language_data_capacity = 10744;
constexpr uint32_t small_font_glyphs = 128, small_glyph_bytes = 16;
constexpr uint32_t big_font_glyphs = 96, big_glyph_bytes = 64;
constexpr uint32_t language_text_offset = small_font_glyphs * small_glyph_bytes + big_font_glyphs * big_glyph_bytes;

// The number the wrench and the combo box know a language by: first letter low, second high
// ("DE" 0x4544, "--" 0x2D2D); 0 for a code shorter than two characters.
uint16_t language_key(const std::string &code);
// The code of a key: its two characters, low byte first.
std::string language_code(uint16_t key);
// Two upper-case ASCII letters: the only codes that are listed and that name tables.
bool is_language_code(const std::string &code);

struct LanguageBlockImage {
  std::array<uint8_t, 8> header{};
  std::array<uint8_t, language_data_capacity> data;  // 0xFF behind length
  uint32_t length = 0;
  LanguageBlockImage() { data.fill(0xFF); }
};

// A language whose tables do not make a whole block; what() is the reason, translated.
class LanguageRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the tables "fontmap_small_", "fontmap_big_" and "texte_" + code from the open connection
// and lays out the block. Rows are placed in the order of idx and seq, gaps closing up; a font
// value keeps its low 8 bits. Writes "SQL: tabname" and the small font's table name. Throws
// SQLerror_sqlite for a database error and LanguageRefused when the fonts have other than 128 and
// 96 glyphs, a text is longer than 255 bytes or the block does not fit in 10744 bytes; nothing is
// ever written past the block. `code` must be a language code (is_language_code).
LanguageBlockImage read_language_block(const std::string &code);

#endif
