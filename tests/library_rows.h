// Library rows as a test stores them with the sqlite3 shell or its own connection: a fastener and a
// sequence with its steps, not deleted.
#ifndef NORVANE_TESTS_LIBRARY_ROWS_H
#define NORVANE_TESTS_LIBRARY_ROWS_H

#include <string>
#include <vector>

inline std::string library_fastener_sql(int id, const std::string &name, int torque) {
  return "insert into joint_setting (id,name,method,unit,torque,deleted) values (" + std::to_string(id) + ",'" +
         name + "',0,0," + std::to_string(torque) + ",'false');";
}

inline std::string library_sequence_sql(int id, const std::string &name, const std::vector<int> &steps) {
  std::string text =
      "insert into sequence (id,name,deleted) values (" + std::to_string(id) + ",'" + name + "','false');";
  for (std::size_t i = 0; i < steps.size(); ++i)
    text += "insert into sequence_joints values (" + std::to_string(id) + "," + std::to_string(i) + "," +
            std::to_string(steps[i]) + ");";
  return text;
}

#endif
