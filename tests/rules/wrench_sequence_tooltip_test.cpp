// The tooltip of a wrench sequence: its library twin's fasteners, at most 20, found without writing.

#include "rules/wrench_sequence_tooltip.h"

#include "datastore/joint_setting_store.h"
#include "datastore/store_test_db.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The wrench record's position 7 appears as the ID, then the sequence's name.
const std::string header = "ID: 7\nSequence Name: Wheel\n";

class WrenchSequenceTooltip : public StoreTestDb {
 protected:
  // A library sequence "Wheel" (id 1) of `steps` steps, fasteners named N1, N2, ...; the wrench
  // holds the same fasteners, its record the same steps.
  SequenceRecord twin_of(int steps) {
    // Fastener i gets id i, name Ni, torque i and step i of sequence 1. The wrench record refers
    // to it by the index i-1 into `fasteners`, so 3 steps give ids 1 to 3 and steps {0,1,2}.
    std::string text = "insert into sequence (id,name,deleted) values (1,'Wheel','false');";
    SequenceRecord wrench;
    wrench.name = "Wheel";
    wrench.position = 7;
    for (int i = 1; i <= steps; ++i) {
      const std::string n = std::to_string(i);
      text += "insert into joint_setting (id,name,unit,method,torque,deleted) values (" + n + ",'N" + n + "',0,0," + n +
              ",'false'); insert into sequence_joints values (1," + n + "," + n + ");";
      wrench.steps.push_back(i - 1);
    }
    sql(text);
    // Loaded after the inserts, so the records match the stored rows.
    for (int i = 1; i <= steps; ++i) fasteners.push_back(load_joint_setting(i));
    return wrench;
  }
  static std::string names(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "\nN" + std::to_string(i);
    return s;
  }
  std::vector<JointSettingRecord> fasteners;
};

// 25 and 20 steps both give 20 names and "\n...", while 19 steps list all 19 with no ellipsis.
TEST_F(WrenchSequenceTooltip, NamesAtMostTwentyFastenersOfTheTwin) {
  struct Case {
    int steps;
    std::string names;
  } cases[] = {{25, names(20) + "\n..."}, {20, names(20) + "\n..."}, {19, names(19)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.steps);
    // Clears the tables so the next `twin_of` can insert ids from 1 again.
    sql("delete from sequence; delete from sequence_joints; delete from joint_setting");
    fasteners.clear();
    const SequenceRecord wrench = twin_of(c.steps);
    // Comparing dumps from before and after shows that the lookup changed no row.
    const std::string before = sql(".dump");
    EXPECT_EQ(wrench_sequence_tooltip(wrench, fasteners), header + c.names);
    EXPECT_EQ(sql(".dump"), before) << "looking up writes nothing";
  }
}

TEST_F(WrenchSequenceTooltip, WithoutATwinOrStepsAndWithMarkupInNames) {
  SequenceRecord wrench = twin_of(2);
  const std::string none = header + "\nno matching fasteners found\nin database";
  const std::string before = sql(".dump");

  // Step lists {1,1}, {0,2} (index 2 is past a two-fastener list) and a second fastener with a
  // changed torque each find no twin and give `none`.
  SequenceRecord other_step = wrench;
  other_step.steps = {1, 1};
  EXPECT_EQ(wrench_sequence_tooltip(other_step, fasteners), none);
  SequenceRecord outside = wrench;
  outside.steps = {0, 2};
  EXPECT_EQ(wrench_sequence_tooltip(outside, fasteners), none);
  std::vector<JointSettingRecord> unknown = fasteners;
  unknown[1].block.Torque_Set_Point += 1000;
  EXPECT_EQ(wrench_sequence_tooltip(wrench, unknown), none);
  // With no steps the text is just "empty", with no header.
  SequenceRecord empty = wrench;
  empty.steps.clear();
  EXPECT_EQ(wrench_sequence_tooltip(empty, fasteners), "empty");
  EXPECT_EQ(sql(".dump"), before);

  // The name is changed both in the table and in the records handed in; the tooltip shows it with
  // `<` and `&` escaped.
  sql("update joint_setting set name='A<B & C' where id=2");
  fasteners[1].name = "A<B & C";
  SequenceRecord marked = wrench;
  marked.name = "Wheel";
  EXPECT_EQ(wrench_sequence_tooltip(marked, fasteners), header + "\nN1\nA&lt;B &amp; C");
  // `<`, `>`, `&`, `'` and `"` each become an entity.
  EXPECT_EQ(escaped_markup("<a href='x'>&\""), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;");
}

}  // namespace
