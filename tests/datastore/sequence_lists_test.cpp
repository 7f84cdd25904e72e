// What the library's sequence lists show, with and without a connected wrench, on fixture databases
// written with the sqlite3 tool.

#include "datastore/sequence_lists.h"

#include "datastore/store_test_db.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bounds of a 10 N·m wrench: 1.0 to 10.169 N·m.
const ListBounds ten_newton_metres{true, 1.0f, 10.169f};
const ListBounds not_connected{};

class SequenceLists : public StoreTestDb {
 protected:
  // "id:name:steps" of each listed sequence, steps blank-separated.
  std::vector<std::string> listed(const ListBounds &bounds) {
    std::vector<std::string> out;
    for (const SequenceRecord &r : library_sequences(bounds)) {
      std::string steps;
      for (int s : r.steps) steps += (steps.empty() ? "" : " ") + std::to_string(s);
      out.push_back(std::to_string(r.id) + ":" + r.name + ":" + steps);
    }
    return out;
  }
  std::vector<std::string> offered(const ListBounds &bounds) {
    std::vector<std::string> out;
    for (const OfferedFastener &f : offered_fasteners(bounds)) out.push_back(std::to_string(f.id) + ":" + f.name);
    return out;
  }
};

TEST_F(SequenceLists, WithoutAWrenchEverySequenceWithANameOrAStepAndEveryNamedFastener) {
  sql("insert into joint_setting (id,name,method,torque,deleted) values (1,'M8',0,5,'false'), (2,'',0,5,'false'), "
      "(3,NULL,0,5,'false'), (4,'gone',0,5,'true'), (5,'M10',0,900,'false');"
      "insert into sequence (id,name,deleted) values (1,'Wheel','false'), (2,'',  'false'), (3,NULL,'false'), "
      "(4,'Dead','true'), (5,'','false');"
      "insert into sequence_joints values (1,0,1), (1,1,5), (1,2,4), (2,0,1), (4,0,1), (5,0,4)");
  // 3 has neither name nor step; 5's only step is of a deleted fastener.
  EXPECT_EQ(listed(not_connected), (std::vector<std::string>{"1:Wheel:1 5", "2::1"}));
  EXPECT_EQ(offered(not_connected), (std::vector<std::string>{"1:M8", "5:M10"}));
}

TEST_F(SequenceLists, AConnectedWrenchShowsOnlyWhatFitsItsBounds) {
  // method 0 pure torque, 4 pure angle
  sql("insert into joint_setting (id,name,method,torque,joining_torque,deleted) values "
      "(1,'low torque',0,0.5,NULL,'false'), (2,'high preload',4,5,12.5,'false'), "
      "(3,'angle ok',4,50,5,'false'), (4,'preload 10.5',4,5,10.5,'false'), (5,'no values',0,NULL,NULL,'false'), "
      "(6,'both',8,5,0.5,'false');"
      "insert into sequence (id,name,deleted) values (1,'A','false'), (2,'B','false'), (3,'C','false'), "
      "(4,'D','false'), (5,'E','false'), (6,'F','false');"
      "insert into sequence_joints values (1,0,1), (2,0,2), (3,0,3), (4,0,4), (5,0,5), (6,0,6)");
  EXPECT_EQ(listed(ten_newton_metres), (std::vector<std::string>{"3:C:3", "4:D:4", "5:E:5"}));
  EXPECT_EQ(offered(ten_newton_metres), (std::vector<std::string>{"3:angle ok", "5:no values"}));
  EXPECT_EQ(listed(not_connected).size(), 6u);
}

// Torques and preloads past float's and long's ranges: outside every wrench's bounds, taken as they
// are (a conversion of them had no defined result), and a sequence of them not listed.
TEST_F(SequenceLists, TorquesPastFloatAndLongAreOutsideTheBounds) {
  sql("insert into joint_setting (id,name,method,torque,joining_torque,deleted) values "
      "(1,'huge',0,1e300,NULL,'false'), (2,'tiny',0,-1e300,NULL,'false'), (3,'inf',0,9e999,NULL,'false'), "
      "(4,'huge preload',4,5,1e300,'false'), (5,'preload -inf',4,5,-9e999,'false'), "
      "(6,'2^63 preload',4,5,9223372036854775807,'false'), (7,'fits',8,5,5,'false');"
      "insert into sequence (id,name,deleted) values (1,'A','false'), (2,'B','false'), (3,'C','false'), "
      "(4,'D','false'), (5,'E','false'), (6,'F','false'), (7,'G','false');"
      "insert into sequence_joints values (1,0,1), (2,0,2), (3,0,3), (4,0,4), (5,0,5), (6,0,6), (7,0,7)");
  EXPECT_EQ(listed(ten_newton_metres), (std::vector<std::string>{"7:G:7"}));
  EXPECT_EQ(listed(not_connected).size(), 7u);
}

TEST_F(SequenceLists, IdsBeyondEightBitsStayApart) {
  sql("insert into joint_setting (id,name,method,torque,deleted) values (7,'seven',0,5,'false'), "
      "(263,'two six three',0,5,'false');"
      "insert into sequence (id,name,deleted) values (5,'five','false'), (261,'two six one','false'), "
      "(10001,'big','false');"
      "insert into sequence_joints values (5,0,7), (261,0,263), (261,1,7), (10001,0,263)");
  EXPECT_EQ(listed(not_connected),
            (std::vector<std::string>{"5:five:7", "261:two six one:263 7", "10001:big:263"}));
  EXPECT_EQ(offered(not_connected), (std::vector<std::string>{"7:seven", "263:two six three"}));
}

}  // namespace
