/*
 * Checks the export of one assembly slot to a semicolon-separated file. The fixture loads one
 * example slot into the test database, sets the Berlin zone, works in the test folder and records
 * each dialog box instead of showing it. export_slot_csv writes the file, named after the slot,
 * the wrench serial and the finish time, while slot_csv_lines builds the text and csv_put_text
 * turns it into Windows-1252 bytes. The tests compare files byte for byte, check which values stay
 * empty or become "?", and read quoted values back with Python and LibreOffice. They expect each
 * failure to give one box and leave no file.
 */
#include "rules/slot_csv.h"

#include "Ardelnix_Base/time_zone.h"
#include "datastore/infrastructure_test_db.h"

#include "Hooks/dialog_hook.h"

#include "hang_guard.h"
#include "odd_nodes.h"
#include "office_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The slot of the example file: id 17 of wrench 204512, a torque result and an angle result.
const char *const example_rows =
    "insert into p_infr_cell (id,name) values (1,'Cell 1');"
    "insert into sequence (id,name,deleted) values (5,'SEQ-A','false');"
    "insert into p_infr_wrench (id,wrench,serno,cell_id) values (1,'Q87-200',204512,1);"
    "insert into p_infr_process_step (id,step,seq_id,inf_id) values (3,'Door hinge',5,1);"
    "insert into global_settings (userid,program,name,wert) values (0,'key-1','terminal_name','Line3-PC');"
    "insert into joint_setting (id,unit,method,tolerance_fun,torque,angle,tol_lower,tol_upper,attention,extension,"
    "  name,joining_torque,tolerance_fun_angle,tol_lower_angle,tol_upper_angle,deleted) values"
    "  (1,0,0,1,25.0,0,5.0,7.5,80,0,'M8',0,0,0,0,'false'),"
    "  (2,0,4,0,10.0,90,0,0,80,0,'ANG90',5,1,10,10,'false');"
    "insert into p_infr_slot (id,proc_id,serno,op_ident,terminal,state,serialnumber,ordernumber,started,finished)"
    "  values (17,3,204512,'','key-1',3,NULL,'4711','2013-04-05 07:58:00','2013-04-05 08:03:09');"
    "insert into joint_data (serno,time,max_torque,max_angle,sequence_id,settings_id,deleted,slot_id) values"
    "  (204512,1365141850,8123,905,5,2,'false',17),(204512,1365141789,24870,0,5,1,'false',17);";

// Dates show only the day, without leading zeros. Operator and Serial Number stay empty because
// op_ident is '' and serialnumber is NULL, and Terminal shows the name global_settings holds for
// the slot's terminal key.
const std::string example_heading =
    "ASSEMBLY_SLOT\r\nSlot id;17\r\nStarted;2013-4-5\r\nFinished;2013-4-5\r\nProcess;Door hinge\r\n"
    "Sequence;SEQ-A\r\nCell;Cell 1\r\nTerminal;Line3-PC\r\nOperator;\r\nOrder Number;4711\r\nSerial Number;\r\n"
    "JOINT DATA\r\nDev Serial Number;Setting Name;Target Torque;Torque;Tolerance Torque;Target Angle;Angle;"
    "Tolerance Angle;Preload Torque;Measurement Unit;Time;Result\r\n";
// The results come in time order, not insertion order: 1365141789 is 8:03:09 at +2, and the angle
// result follows 61 s later. Raw torques are thousandths (24870 gives 24.87) and the raw angle is
// in tenths (905 gives 90.5). The angle row leaves the target torque and its tolerance empty.
const std::string example_lines = "204512;M8;25.00;24.87;-5.0%/+7.5%;;;;;N\xB7m;2013-4-5 8:03:09+2;OK\r\n"
                                  "204512;ANG90;;8.12;;90.00;90.5;-10%/+10%;5.00;N\xB7m;2013-4-5 8:04:10+2;OK\r\n";
// The name is the slot id, the wrench serial, then the stored finish time 2013-04-05 08:03:09 as
// date and time.
const char *const example_name = "slot_17_204512_20130405_080309.csv";

// Reads the whole file as raw bytes, so CR LF ends and Windows-1252 bytes are compared unchanged;
// a file that cannot be opened reads as empty.
std::string file_bytes(const std::string &name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// stat succeeds for any kind of node, folders included.
bool exists(const std::string &name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0;
}

class SlotFile : public InfrastructureTablesDb {
 protected:
  // Each box adds its text to boxes and is answered OK, so an export never waits on a user and a
  // test can count the boxes.
  void SetUp() override {
    set_zone("Europe/Berlin");
    InfrastructureTablesDb::SetUp();
    execute_statement(example_rows);
    in_folder = std::make_unique<WorkingFolder>(dir.path);
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back(r.text);
      return int(dialog_ok);
    });
  }
  // The answerer captures this, so it is cleared first and no later box lands in a destroyed
  // vector.
  void TearDown() override {
    set_dialog_answerer(nullptr);
    in_folder.reset();
    InfrastructureTablesDb::TearDown();
  }
  std::unique_ptr<WorkingFolder> in_folder;
  std::vector<std::string> boxes;
};

TEST_F(SlotFile, TheExampleSlotGivesTheExampleFileByteForByte) {
  export_slot_csv(17);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(file_bytes(example_name), example_heading + example_lines);
}

TEST_F(SlotFile, ASlotSerialNoWrenchHoldsIsNamedByTheSignNotByAnotherSerial) {
  // 2^32 + 204512: clamped or cut to 32 bits it would name the file after a real wrench.
  execute_statement("update p_infr_slot set serno=4295171808 where id=17;");
  export_slot_csv(17);
  EXPECT_TRUE(boxes.empty());
  // The serial's place in the name holds a "?", and no file carries the wrench's real serial.
  EXPECT_TRUE(exists("slot_17_?_20130405_080309.csv"));
  EXPECT_FALSE(exists(example_name));
}

// A result of wrench 777 recorded on the same slot has to be left out. The operator's name starts
// with a two-byte character that has no Windows-1252 byte.
TEST_F(SlotFile, OnlyTheSlotsOwnWrenchIsListedAndTextsAreWindows1252) {
  execute_statement("insert into joint_data (serno,time,max_torque,max_angle,sequence_id,settings_id,deleted,slot_id)"
                    " values (777,1365141800,30000,0,5,1,'false',17);"
                    "update p_infr_slot set op_ident='\xC5\x81ukasz' where id=17;"
                    "update joint_setting set unit=1 where id=1;");
  const std::string file = slot_csv_lines(17);
  EXPECT_EQ(file.find("777;"), std::string::npos);
  std::string bytes;
  // csv_put_text appends the Windows-1252 form of the text to bytes; the character with no such
  // byte becomes one "?".
  csv_put_text(bytes, file);
  EXPECT_NE(bytes.find("Operator;?ukasz\r\n"), std::string::npos);
  // 25 N·m and 24.87 N·m in in·lb with the single-precision factor.
  EXPECT_NE(bytes.find("204512;M8;221.27;220.12;-5.0%/+7.5%;;;;;in\xB7lb;"), std::string::npos) << bytes;
}

TEST_F(SlotFile, ASlotWithoutResultsGivesTheHeadingAndTheTitles) {
  execute_statement("delete from joint_data");
  EXPECT_EQ(slot_csv_lines(17), example_heading);
}

TEST_F(SlotFile, StartedThatIsNoDateAndAGoneHeadingRowGiveEmptyValues) {
  // A table provisioned without the default lets a NULL start in.
  execute_statement("drop table p_infr_slot;"
                    "create table p_infr_slot (id integer primary key, proc_id integer, serno integer, op_ident text,"
                    " terminal text, state integer, serialnumber text, ordernumber text, started text, finished text);"
                    "insert into p_infr_slot values (17,3,204512,'','key-1',3,NULL,'4711',NULL,'later');");
  // A NULL start and a finish text that is no date both print as empty values, and the lines after
  // them are unchanged.
  std::string file = slot_csv_lines(17);
  EXPECT_NE(file.find("Started;\r\nFinished;\r\nProcess;Door hinge\r\n"), std::string::npos) << file;
  // The terminal's name gone: only it reads empty.
  execute_statement("delete from global_settings");
  file = slot_csv_lines(17);
  EXPECT_NE(file.find("Slot id;17\r\nStarted;\r\nFinished;\r\nProcess;Door hinge\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\r\nTerminal;\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\r\n204512;M8;25.00;24.87;-5.0%/+7.5%;;;;;"), std::string::npos) << file;
}

// The wrench counts its seconds unsigned: results past 19 January 2038 keep their times and order.
TEST_F(SlotFile, ResultsPastTheSignedRangeKeepTheirTimes) {
  // The rows are inserted in descending time order and must come out ascending. 2147483648 is one
  // past the largest signed 32-bit value and has to print one second after 2147483647 rather than
  // turning negative.
  execute_statement("delete from joint_data;"
                    "insert into joint_data (serno,time,max_torque,max_angle,sequence_id,settings_id,deleted,slot_id)"
                    " values (204512,4294967295,24870,0,5,1,'false',17),(204512,2147483648,24870,0,5,1,'false',17),"
                    "(204512,2147483647,24870,0,5,1,'false',17);");
  const std::string line = "204512;M8;25.00;24.87;-5.0%/+7.5%;;;;;N\xB7m;";
  std::string bytes;
  csv_put_text(bytes, slot_csv_lines(17));
  EXPECT_EQ(bytes, example_heading + line + "2038-1-19 4:14:07+1;OK\r\n" + line + "2038-1-19 4:14:08+1;OK\r\n" +
                       line + "2106-2-7 7:28:15+1;OK\r\n");
}

// Names with the separator, a quote or a line break stay one value under their label or title, as
// Python's csv module and LibreOffice read the file; a line without such a value stays as it was.
TEST_F(SlotFile, NamesWithSeparatorsQuotesAndLineBreaksReadBackWhole) {
  // Each of these names carries a separator, a line break, a quote or CR LF.
  execute_statement("update p_infr_process_step set step='Door;hinge';"
                    "update sequence set name='SEQ\nA';"
                    "update p_infr_cell set name='\"Cell 1';"
                    "update p_infr_slot set op_ident='Kim \"K\" Lee', ordernumber='47\r\n11';"
                    "update joint_setting set name='M8;torque' where id=1;");
  export_slot_csv(17);
  EXPECT_TRUE(boxes.empty());
  const std::string bytes = file_bytes(example_name);
  // The Slot id line and the angle result hold none of these characters and keep their plain form.
  EXPECT_NE(bytes.find("\r\nSlot id;17\r\n"), std::string::npos) << bytes;
  // Everything after the first CR LF of example_lines, which is the angle result.
  const std::string angle_line = example_lines.substr(example_lines.find("\r\n") + 2);
  // The min keeps the start inside the string when the file is shorter than the line, so the check
  // fails instead of throwing.
  EXPECT_EQ(bytes.substr(bytes.size() - std::min(bytes.size(), angle_line.size())), angle_line) << bytes;

  // In the expected rows each field ends with "|" and each row with a line feed. A value read back
  // as one field shows its separator, quote or line break inside that field.
  const std::string expected = "ASSEMBLY_SLOT|\nSlot id|17|\nStarted|2013-4-5|\nFinished|2013-4-5|\n"
                               "Process|Door;hinge|\nSequence|SEQ\nA|\nCell|\"Cell 1|\nTerminal|Line3-PC|\n"
                               "Operator|Kim \"K\" Lee|\nOrder Number|47\r\n11|\nSerial Number|\nJOINT DATA|\n"
                               "Dev Serial Number|Setting Name|Target Torque|Torque|Tolerance Torque|Target Angle|"
                               "Angle|Tolerance Angle|Preload Torque|Measurement Unit|Time|Result|\n"
                               "204512|M8;torque|25.00|24.87|-5.0%/+7.5%|||||N\u00b7m|2013-4-5 8:03:09+2|OK|\n"
                               "204512|ANG90||8.12||90.00|90.5|-10%/+10%|5.00|N\u00b7m|2013-4-5 8:04:10+2|OK|\n";
  EXPECT_EQ(office_oracle::python_csv_rows(example_name, "cp1252"), expected);

  // Windows-1252, every column as text; a line break in a LibreOffice cell is a line feed.
  std::string twelve_texts;
  // Builds "1/2/2/2/…/12/2", one entry for each of the twelve columns, so that LibreOffice takes
  // every column as text.
  for (int column = 1; column <= 12; ++column) twelve_texts += (column > 1 ? "/" : "") + std::to_string(column) + "/2";
  const std::vector<std::string> again = office_oracle::libreoffice_csv(
      dir.path, {dir.file(example_name)}, "Text - txt - csv (StarCalc):59,34,1,1," + twelve_texts);
  ASSERT_EQ(again.size(), 1u);
  const std::string read_again = dir.file("again.csv");
  std::ofstream(read_again, std::ios::binary) << again[0];
  std::string expected_office = expected;
  // Drops the CR of "47\r\n11": find gives the index of "4", and +2 is the CR, which leaves
  // "47\n11".
  expected_office.erase(expected_office.find("47\r\n") + 2, 1);
  EXPECT_EQ(office_oracle::python_csv_rows(read_again, "utf-8"), expected_office) << again[0];
}

// Names from a wrench keep their bytes, and other programs write Latin-1 into the line's tables: each
// byte that is no part of a UTF-8 character is one "?" in the file, and what follows it is kept.
TEST_F(SlotFile, BytesThatAreNoUtf8BecomeOneMarkEachAndLoseNothingAfterThem) {
  struct Name {
    const char *what, *stored, *written;
  };
  // Each name goes into the fastener setting and, between ASCII text, into the operator. The cut
  // sequence has two bytes and gives two marks.
  const Name names[] = {
      {"stray lead byte before ASCII", "M8\xE9" "ab12", "M8?ab12"},
      {"stray four-byte lead", "M8\xF0" "ABCD", "M8?ABCD"},
      {"stray continuation byte", "M\x80" "8 x", "M?8 x"},
      {"sequence cut at the end", "M8 \xE2\x82", "M8 ??"},
      {"valid accented text", "Mutter \xC3\xA4\xC3\xA9", "Mutter \xE4\xE9"},
  };
  const std::string angle_line = example_lines.substr(example_lines.find("\r\n") + 2);
  for (const Name &n : names) {
    SCOPED_TRACE(n.what);
    execute_statement(std::string("update joint_setting set name='") + n.stored + "' where id=1;" +
                      "update p_infr_slot set op_ident='Jo " + n.stored + " m' where id=17;");
    // Each pass rewrites the same file name with the newly stored names.
    export_slot_csv(17);
    const std::string bytes = file_bytes(example_name);
    EXPECT_NE(bytes.find(std::string("\r\nOperator;Jo ") + n.written + " m\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(std::string("\r\n204512;") + n.written + ";25.00;24.87;"), std::string::npos) << bytes;
    // Nothing else moved: the angle result is the file's last line, as it was.
    EXPECT_EQ(bytes.substr(bytes.size() - std::min(bytes.size(), angle_line.size())), angle_line);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SlotFile, ADirectoryInPlaceOfTheFileGivesTheBoxWithNameAndMinusTwo) {
  // A folder takes the file's name before the export; the box has to name the file and carry -2.
  ASSERT_EQ(mkdir(example_name, 0777), 0);
  export_slot_csv(17);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(example_name), std::string::npos);
  EXPECT_NE(boxes[0].find("-2"), std::string::npos);
}

// A write that fails: the box with the name and the reason, and no part of the file is left.
TEST_F(SlotFile, AFailedWriteIsBoxedAndLeavesNoFile) {
  struct rlimit was;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  // Ignoring SIGXFSZ makes the write past the limit fail with an error instead of ending the
  // process.
  void (*const sigxfsz)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = was;
  tiny.rlim_cur = 16;  // the file takes its first bytes, then no more
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  export_slot_csv(17);
  // The limit and the signal are restored before any ASSERT can leave the test body, so later
  // tests are not held to 16 bytes.
  setrlimit(RLIMIT_FSIZE, &was);
  signal(SIGXFSZ, sigxfsz);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::string("The slot file ") + example_name + " could not be written:\nFile too large");
  // The first bytes that were written are gone too.
  EXPECT_FALSE(exists(example_name));
}

// Anything but a regular file in place of the file (a device, a FIFO, a folder, a link to one) is
// refused at once, with the box naming the file, and left as it was: the writer neither blocks nor
// writes into it.
TEST_F(SlotFile, ATargetThatIsNoRegularFileIsRefusedAtOnceAndLeftAsItWas) {
  for (const OddKindRow &row : odd_kinds()) {
    SCOPED_TRACE(row.name);
    // Boxes are counted for each kind of node, so the list is emptied on each pass.
    boxes.clear();
    OddNode node(row, dir.file(example_name));
    if (!node.placed) continue;
    {
      HangGuard guard;
      export_slot_csv(17);
      EXPECT_FALSE(guard.fired()) << "the writer blocked";
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(example_name), std::string::npos);
    EXPECT_NE(boxes[0].find("-2"), std::string::npos);
    // An empty changed() means the node is as it was before the export.
    EXPECT_EQ(node.changed(), "");
  }
}

TEST_F(SlotFile, AFastenerRowThatCannotBeReadGivesTheDatabaseBoxAndNoFile) {
  // The setting's columns fail only when they are read, not in the join that finds the results.
  execute_statement("alter table joint_setting rename to js_rows;"
                    "create view joint_setting as select id,case when id=2 then abs(-9223372036854775808) else unit "
                    "end as unit,method,tolerance_fun,torque,angle,tol_lower,tol_upper,attention,extension,name,"
                    "joining_torque,tolerance_fun_angle,tol_lower_angle,tol_upper_angle,deleted from js_rows;");
  // SQLite raises an integer overflow for the abs of the smallest 64-bit integer when the row of
  // setting 2 is stepped, so the export fails midway.
  export_slot_csv(17);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("DB-Error Code"), std::string::npos) << boxes[0];
  EXPECT_FALSE(exists(example_name));
}

// 0.001f lies just above 0.001, so 145 gives 0.15 and 12345 gives 12.35. -1 gives "0.00", not
// "-0.00", while -5 gives -0.01.
TEST(SlotFileNumbers, TorquesRoundWithTheSinglePrecisionFactors) {
  struct Row {
    int unit;
    long raw;
    const char *text;
  } rows[] = {{0, 145, "0.15"},  {0, 12345, "12.35"}, {1, 335, "2.97"}, {1, 1005, "8.90"}, {1, 10000, "88.51"},
              {2, 52843, "38.98"}, {3, 5633, "66.48"}, {0, -5, "-0.01"}, {0, -1, "0.00"},  {0, 0, "0.00"}};
  for (const Row &r : rows)
    EXPECT_EQ(slot_number_text(double(r.raw) * double(0.001f) * double(unit_factor(r.unit)), 2), r.text)
        << r.unit << " " << r.raw;
}

// The offset shows whole hours only: Kolkata at +5:30 reads +5, and Berlin gives +1 in January and
// +2 in April.
TEST(SlotFileNumbers, TimesAreLocalWithTheOffsetInWholeHours) {
  struct Row {
    const char *zone;
    long time;
    const char *text;
  } rows[] = {{"Europe/Berlin", 1365141789, "2013-4-5 8:03:09+2"},
              {"Europe/Berlin", 1357426989, "2013-1-6 0:03:09+1"},
              {"Asia/Kolkata", 1365141789, "2013-4-5 11:33:09+5"}};
  for (const Row &r : rows) {
    set_zone(r.zone);
    EXPECT_EQ(slot_time_text(std::time_t(r.time)), r.text) << r.zone;
  }
  // The zone is global, so it is set back to the zone the fixture tests expect.
  set_zone("Europe/Berlin");
}

TEST(SlotFileNumbers, ToleranceTextsAndTheSignForABoundOrTargetTheBlockCouldNotHold) {
  JointSettingRecord r;
  JointSettingBlock &b = r.block;
  b.Torque_Set_Point = 25000;
  b.set_Tolerance_Function_Torque(1);
  // Under tolerance function 1 the limits are shares of the target: 1638 reads 5.0 % and 2458
  // reads 7.5 %.
  b.Lower_Tolerance_Limit_Torque = 1638;
  b.Upper_Tolerance_Limit_Torque = 2458;
  EXPECT_EQ(torque_tolerance_text(r), "-5.0%/+7.5%");
  r.unfit_fields = {"lower torque tolerance"};
  // A bound named as unfit prints as "?", and the other bound keeps its value.
  EXPECT_EQ(torque_tolerance_text(r), "-?%/+7.5%");
  r.unfit_fields = {"torque"};  // a share of the target in percent stands without it
  EXPECT_EQ(torque_tolerance_text(r), "-5.0%/+7.5%");
  b.set_Tolerance_Function_Torque(2);
  b.Lower_Tolerance_Limit_Torque = b.Upper_Tolerance_Limit_Torque = 1573;  // 4.8 % of 25 N·m
  // Under function 2 the bounds are N·m worked out from the target, so an unfit target makes both
  // bounds "?". With the target fit, 4.8 % of 25 N·m gives 1.2.
  EXPECT_EQ(torque_tolerance_text(r), "-?N·m/+?N·m");
  r.unfit_fields.clear();
  EXPECT_EQ(torque_tolerance_text(r), "-1.2N·m/+1.2N·m");
  b.Angle_Set_Point = 300;
  b.Lower_Tolerance_Limit_Angle = b.Upper_Tolerance_Limit_Angle = 3277;
  b.set_Tolerance_Function_Angle(2);
  EXPECT_EQ(angle_tolerance_text(r), "-3°/+3°");
  r.unfit_fields = {"angle"};
  // Angle function 2 also works from the target, so an unfit angle makes both bounds "?".
  EXPECT_EQ(angle_tolerance_text(r), "-?°/+?°");
  b.set_Tolerance_Function_Angle(1);
  b.Upper_Tolerance_Limit_Angle = 4915;
  r.unfit_fields = {"upper angle tolerance"};
  EXPECT_EQ(angle_tolerance_text(r), "-10%/+?%");
  r.unfit_fields.clear();
  // With function 1 the angle bounds are percent again: 3277 reads 10 % and 4915 reads 15 %.
  EXPECT_EQ(angle_tolerance_text(r), "-10%/+15%");
}

TEST(SlotFileNumbers, TextsInWindows1252) {
  std::string bytes;
  // The two-byte middle dot of the source text becomes the single byte B7.
  csv_put_text(bytes, "in·lb");
  EXPECT_EQ(bytes, "\x69\x6E\xB7\x6C\x62");
  bytes.clear();
  // Characters with no Windows-1252 byte, two-byte or four-byte, become one "?" each. The
  // three-byte character here maps to 80, and the separator and line feed pass unchanged.
  csv_put_text(bytes, "\xC5\x81ukasz;\xE2\x82\xAC\n\xF0\x9F\x98\x80!");
  EXPECT_EQ(bytes, "?ukasz;\x80\n?!");
}

}  // namespace
