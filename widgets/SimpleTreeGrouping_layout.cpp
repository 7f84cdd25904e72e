// The layout a list keeps between runs: two texts in global_settings, shared by every user (user
// id 0), under the properties' program key and list name + ":visible" / ":order".
//   ":visible"  hidden-columns mask (bit i = column i hidden, columns 0..31), ",", unfold depth, ",",
//               option letters a (standard order on), E (unfold off), C (colours off), o (count on)
//   ":order"    the sequence without its ascending tail, each entry followed by ","

#include "widgets/SimpleTreeGrouping.h"

#include "Global_Settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// strtoul semantics, keeping the low 32 bits: a leading "-" negates modulo 2^32.
std::uint32_t parse_u32(const std::string &text) {
  return std::uint32_t(std::strtoul(text.c_str(), nullptr, 10));
}

}  // namespace

std::string SimpleTreeGrouping::visible_text() const {
  std::uint32_t mask = 0;
  for (unsigned i = 0; i < 32 && i < column_count; ++i)
    if (!visible_columns[i]) mask |= std::uint32_t(1) << i;
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, "%i,%i,", int(std::int32_t(mask)), int(unfold_depth));
  std::string text(numbers);
  if (fill_standard_order) text += 'a';
  if (!unfold_selected) text += 'E';
  if (!colorize) text += 'C';
  if (show_children_count) text += 'o';
  return text;
}

std::string SimpleTreeGrouping::order_text() const {
  if (sequence.empty()) return std::string();
  // The ascending tail is left out: completing the sequence brings it back.
  size_t tail = sequence.size() - 1;
  while (tail > 0 && !(sequence[tail - 1] > sequence[tail])) --tail;
  std::string text;
  for (size_t i = 0; i < tail; ++i) text += std::to_string(sequence[i]) + ",";
  return text;
}

void SimpleTreeGrouping::apply_layout(const std::string &order, const std::string &visible) {
  auto has = [&visible](char letter) { return visible.find(letter) != std::string::npos; };
  unfold_selected = !has('E');
  colorize = !has('C');
  fill_standard_order = has('a');
  show_children_count = has('o');
  restoring = true;

  const size_t comma = visible.find(',');
  const std::uint32_t mask = comma == std::string::npos ? 0 : parse_u32(visible.substr(0, comma));
  for (unsigned i = 0; i < column_count; ++i) {
    if (comma != std::string::npos && i < 32)
      visible_columns[i] = !(mask & (std::uint32_t(1) << i));
    else
      visible_columns[i] = props->ColumnVisibleByDefault(i);
    visibility_changed.emit(visible_columns.begin() + i);
  }
  if (comma != std::string::npos) {
    const size_t second = visible.find(',', comma + 1);
    if (second != std::string::npos) unfold_depth = parse_u32(visible.substr(comma + 1, second - comma - 1));
  }

  // Only terminated entries count. An entry naming no column, a hidden column or a column already
  // taken (a hand-edited or damaged database) is skipped: it would otherwise index past the
  // column properties when the headers are built.
  sequence_t seq;
  for (size_t start = 0, end; (end = order.find(',', start)) != std::string::npos; start = end + 1) {
    const std::uint32_t c = parse_u32(order.substr(start, end - start));
    if (c >= column_count || !visible_columns[c] || std::find(seq.begin(), seq.end(), c) != seq.end()) continue;
    seq.push_back(c);
  }
  complete_sequence(seq, true);
  apply_sequence(seq);
  options_changed.emit(nullptr);
  restoring = false;
}

void SimpleTreeGrouping::restore_settings() {
  const std::string program = props->SettingsProgram();
  const std::string name = props->SettingsName();
  std::pair<std::string, std::string> values;
  if (!program.empty() || !name.empty()) values = read_settings(program, name);
  apply_layout(values.first, values.second);
}

void SimpleTreeGrouping::store_settings() {
  if (restoring) return;
  const std::string program = props->SettingsProgram();
  const std::string name = props->SettingsName();
  if (program.empty() && name.empty()) return;
  write_settings(program, name, {order_text(), visible_text()});
}

std::pair<std::string, std::string> SimpleTreeGrouping::read_settings(const std::string &program,
                                                                      const std::string &name) {
  if (program.empty()) return {};
  return {Global_Settings(0, program, name + ":order").value(), Global_Settings(0, program, name + ":visible").value()};
}

void SimpleTreeGrouping::write_settings(const std::string &program, const std::string &name,
                                        const std::pair<std::string, std::string> &values) {
  if (program.empty()) return;
  Global_Settings::save_value(0, program, name + ":visible", values.second);
  Global_Settings::save_value(0, program, name + ":order", values.first);
}

void SimpleTreeGrouping::use_properties(SimpleTreeModel_Properties *p, bool owned) {
  set_properties(*p, owned);
  restore_settings();
  emit_column_changed(invisible_column);
}
