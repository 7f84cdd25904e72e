/*
 * Builds the markup tooltip of a wrench sequence: its position and escaped name, then the names of
 * the library sequence that its steps match. library_twin maps each step index to a library
 * fastener through store_joint_setting. It then asks store_sequence for the sequence with those
 * steps; 0 means there is none.
 */
#include "rules/wrench_sequence_tooltip.h"

#include "Hooks/i18n.h"
#include "datastore/joint_setting_store.h"
#include "datastore/sequence_store.h"

namespace {

constexpr int most_names = 20;

// The library sequence equal to the wrench's, 0 when none is.
int64_t library_twin(const SequenceRecord &record, const std::vector<JointSettingRecord> &joint_settings) {
  SequenceRecord library = record;
  library.steps.clear();
  // Any step outside the wrench's fastener list, or any fastener lookup that gives 0, means there
  // is no twin.
  for (int64_t index : record.steps) {
    if (index < 0 || std::size_t(index) >= joint_settings.size()) return 0;
    const int64_t fastener = store_joint_setting(joint_settings[std::size_t(index)], true);
    if (fastener == 0) return 0;
    library.steps.push_back(fastener);
  }
  return store_sequence(library, true);
}

}  // namespace

std::string escaped_markup(const std::string &text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&#39;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string wrench_sequence_tooltip(const SequenceRecord &record, const std::vector<JointSettingRecord> &joint_settings) {
  // A sequence without steps shows only "empty", not its name.
  if (record.steps.empty()) return norvane_tr("empty");
  std::string markup = "ID: " + std::to_string(int(record.position)) + "\n" + norvane_tr("Sequence Name") + ": " +
                       escaped_markup(record.name) + "\n";
  const int64_t twin = library_twin(record, joint_settings);
  if (twin == 0) return markup + norvane_tr("\nno matching fasteners found\nin database");
  const std::vector<std::string> names = sequence_step_names(twin, most_names);
  for (const std::string &name : names) markup += "\n" + escaped_markup(name);
  // When as many names come back as were asked for, an ellipsis marks that more may follow.
  if (names.size() == std::size_t(most_names)) markup += "\n...";
  return markup;
}
