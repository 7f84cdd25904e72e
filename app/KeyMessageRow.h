#ifndef NORVANE_APP_KEY_MESSAGE_ROW_H
#define NORVANE_APP_KEY_MESSAGE_ROW_H

#include "rules/key_messages.h"
#include "widgets/RowDataBase.h"

// A row of the Messages page's list: "No.", "Message", "Status", "Timepoint" (only while active),
// "Explanation". All texts are plain text, never markup ("<not used>").
class KeyMessageRow : public RowDataBase {
 public:
  KeyMessageRow(const KeyMessage &message, bool type_21_connected)
      : message_(message), type_21_connected_(type_21_connected) {}
  cH_EntryValueBase column_value(unsigned column, const void *value_data) const override;
  const KeyMessage &message() const { return message_; }

  static constexpr unsigned columns = 5;

 private:
  KeyMessage message_;
  bool type_21_connected_;
};

#endif
