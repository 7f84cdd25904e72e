// The whole way from a wrench that misbehaves to the database: late answers, an answer sent twice,
// a memory that mixes itself up, a wrench lost before it answers the commit, a database that
// fails. Each session checks what the host read, what the database holds (sqlite3) and what the
// wrench holds afterwards.

#include "datastore/wrench_import.h"

#include "datastore/store_test_db.h"
#include "datastore/wrench_import_host.h"
#include "devicelink/answer_copy.h"
#include "devicelink/corvan_session.h"
#include "tools/wrench-sim/wsim_frame.h"
#include "tools/wrench-sim/wsim_image.h"
#include "tools/wrench-sim/wsim_transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using corvan_test::Session;

// A wrench of 3 sequences, 2 fasteners and `results` results; the last two are alike (the same
// second, the same peaks): two genuine fastenings, two rows.
std::string wrench_with_results(int results) {
  std::string d = corvan_test::kestro(corvan_test::fasteners_and_sequences()) + "[sequence]\nname = Door\nsteps = 0 0\n";
  for (int i = 0; i < results; ++i) {
    const int r = i == results - 1 && results > 1 ? i - 1 : i;
    d += "[result]\nsequence = " + std::to_string(r % 3) + "\nfastener = " + std::to_string(r % 2) +
         "\noffset = " + std::to_string(60 * r) + "\ntorque = " + std::to_string(20000 + 37 * r) +
         "\nangle = " + std::to_string(11 * r) + "\n";
  }
  return d;
}

// A memory image decoded chunk by chunk, as the wrench holds it.
struct Decoded : WrenchMemory {
  void memory_message(const std::string &, const std::string &) override {}
};

Decoded decode(const wsim::Bytes &image) {
  Decoded m;
  m.result_serial = 123456789;
  for (std::size_t pos = 0; pos < image.size();) {
    const std::size_t size = WrenchMemory::chunk_size(&image[pos]);
    m.parse_memory_chunk(&image[pos], std::min(size, image.size() - pos));
    pos += size;
  }
  return m;
}

// The sequences with their steps and the fasteners with their targets, one line each.
std::string lists(const WrenchMemory &m) {
  std::string text;
  for (const SequenceRecord &s : m.sequences) {
    text += "sequence " + s.name + ":";
    for (int step : s.steps) text += " " + std::to_string(step);
    text += "\n";
  }
  for (const JointSettingRecord &f : m.joint_settings)
    text += "fastener " + f.name + " " + std::to_string(f.block.Torque_Set_Point) + "\n";
  return text;
}

std::string sorted_lines(std::vector<std::string> rows) {
  std::sort(rows.begin(), rows.end());
  std::string text;
  for (const std::string &row : rows) text += (text.empty() ? "" : "\n") + row;
  return text;
}

// The results as rows of the database would show them, sorted.
std::string result_rows(const std::vector<JointResultRecord> &results) {
  std::vector<std::string> rows;
  for (const JointResultRecord &r : results)
    rows.push_back(std::to_string(r.serno) + "|" + std::to_string(r.time - 1700000000) + "|" +
                   std::to_string(r.max_torque) + "|" + std::to_string(r.angle()) + "|" + r.sequence_name + "|" +
                   r.joint_setting.name);
  return sorted_lines(rows);
}

// The number of the memory request whose answer holds the first result.
unsigned first_result_request(const wsim::Bytes &image) {
  std::size_t address = 0;
  for (unsigned n = 1;; ++n) {
    const wsim::Bytes answer = wsim::read_answer(image, address, wsim::kMaxWrenchPayload, false);
    if (answer.empty()) return 0;
    for (std::size_t pos = 0; pos < answer.size(); pos += wsim::chunk_size(answer, pos))
      if (answer[pos] < 0x80) return n;
    address += answer.size();
  }
}

class WrenchImportFaults : public StoreTestDb {
 protected:
  // A read of the wrench is imported, its results deleted on the wrench without a question.
  void start(const std::string &description, const wsim::Knobs &knobs) {
    session = std::make_unique<Session>(description, knobs);
    original = session->sim->state().image;
    ui.delete_at_once = true;
    session->host.on_import = [this] {
      CorvanStateMachine &c = *session->conversation;
      read_lists.push_back(lists(c));
      read_results.push_back(result_rows(c.results));
      lost_before_import.push_back(session->host.count("lost connection"));
      import_wrench_data(c, ui);
    };
  }
  // A table's row starts on an empty database, with nothing read or asked yet.
  void begin_row() {
    execute_statement("delete from joint_data; delete from sequence_joints; delete from sequence; "
                      "delete from joint_setting");
    read_lists.clear();
    read_results.clear();
    lost_before_import.clear();
    ui.calls.clear();
  }
  int imports() const { return int(read_lists.size()); }
  bool run_until_imports(int n, double seconds) {
    return session->run_until([&] { return imports() >= n; }, seconds);
  }
  std::string stored_rows() {
    std::istringstream out(sql("select serno, time-1700000000, max_torque, max_angle, s.name, j.name from joint_data d "
                               "join sequence s on s.id=d.sequence_id join joint_setting j on j.id=d.settings_id"));
    std::vector<std::string> rows;
    for (std::string row; std::getline(out, row);) rows.push_back(row);
    return sorted_lines(rows);
  }
  // How often the memory was read from its start before the first write began.
  long reads_before_the_write() const {
    const std::vector<std::string> r = session->requests(false);
    return std::count(r.begin(), std::find(r.begin(), r.end(), "0F"), "12 00 00");
  }
  // Memory requests sent again right after themselves.
  long repeated_memory_requests() const {
    const std::vector<std::string> r = session->requests(false);
    long repeats = 0;
    for (std::size_t i = 1; i < r.size(); ++i) repeats += r[i] == r[i - 1] && r[i].rfind("12 ", 0) == 0;
    return repeats;
  }
  // What the wrench held at the start and what its results are.
  std::string wrench_lists() const { return lists(decode(original)); }
  std::string wrench_results() const { return result_rows(decode(original).results); }
  // The wrench holds its lists and no results.
  void expect_lists_without_results() {
    const Decoded now = decode(session->sim->state().image);
    EXPECT_EQ(lists(now), wrench_lists());
    EXPECT_TRUE(now.results.empty());
  }

  std::unique_ptr<Session> session;
  FakeImportHost ui;
  wsim::Bytes original;
  std::vector<std::string> read_lists, read_results;
  std::vector<int> lost_before_import;  // connections lost before each import began
};

struct LineCase {
  const char *name;
  // Sets the fault; `results_at` is the memory request whose answer holds the first result.
  void (*set)(wsim::Knobs &, unsigned results_at);
  long reads;  // of the memory from its start before the deletion write
  long max_repeats = -1;  // memory requests sent again at the most (-1: not counted)
  uint32_t read_timeout_ms = 0;  // the link's read time-out, which the usual wait counts (0: the port's)
};

void PrintTo(const LineCase &c, std::ostream *os) { *os << c.name; }

class WrenchImportLineFault : public WrenchImportFaults, public testing::WithParamInterface<LineCase> {};

// Whatever the line does, what is stored is what the wrench held, each result once, and the
// deletion write leaves the wrench with exactly its lists.
TEST_P(WrenchImportLineFault, StoresWhatTheWrenchHeldOnce) {
  const wsim::Bytes image = wsim::parse_description(wrench_with_results(52)).image;
  const unsigned results_at = first_result_request(image);
  ASSERT_GT(results_at, 2u);
  wsim::Knobs knobs;
  GetParam().set(knobs, results_at);
  start(wrench_with_results(52), knobs);
  if (GetParam().read_timeout_ms) {
    ASSERT_NO_FATAL_FAILURE(session->use_read_timeout(GetParam().read_timeout_ms));
  }
  // The first read, the deletion write with its commit, the read that follows.
  ASSERT_TRUE(run_until_imports(2, 120));

  EXPECT_EQ(read_lists[0], wrench_lists());
  EXPECT_EQ(read_results[0], wrench_results());
  EXPECT_EQ(std::count(read_results[0].begin(), read_results[0].end(), '\n') + 1, 52);
  EXPECT_EQ(stored_rows(), wrench_results());
  EXPECT_EQ(reads_before_the_write(), GetParam().reads);
  if (GetParam().max_repeats >= 0) {
    EXPECT_LE(repeated_memory_requests(), GetParam().max_repeats) << "the wait before a repeat has grown";
  }
  EXPECT_EQ(std::count_if(ui.calls.begin(), ui.calls.end(), [](const std::string &c) { return c.rfind("db_error", 0) == 0; }),
            0);
  EXPECT_EQ(read_results[1], "") << "the wrench was read again without its results";
  EXPECT_EQ(read_lists[1], wrench_lists());
  expect_lists_without_results();
  EXPECT_TRUE(session->host.called("set_status data saved: 3 sequences"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WrenchImportLineFault,
    testing::Values(
        LineCase{"late_in_the_lists",
                 [](wsim::Knobs &k, unsigned) {
                   k.delay = wsim::Selector::parse("12#2");
                   k.delay_ms = 150;
                 },
                 1},
        LineCase{"late_where_the_results_begin",
                 [](wsim::Knobs &k, unsigned at) {
                   k.delay = wsim::Selector::parse("12#" + std::to_string(at));
                   k.delay_ms = 150;
                 },
                 1},
        LineCase{"late_among_the_results",
                 [](wsim::Knobs &k, unsigned at) {
                   k.delay = wsim::Selector::parse("12#" + std::to_string(at + 2));
                   k.delay_ms = 150;
                 },
                 1},
        // Slower than the usual wait (ten read time-outs; one and a half of it here, on a line of
        // short time-outs that keeps the many answers quick): without a longer wait every memory
        // request would go twice.
        LineCase{"every_answer_late",
                 [](wsim::Knobs &k, unsigned) {
                   k.delay = wsim::Selector::parse("*");
                   k.delay_ms = 3 * CorvanStateMachine::resend_grace;
                 },
                 1, 3, 2},
        // An answer more than was asked: read again.
        LineCase{"sent_twice_in_the_lists", [](wsim::Knobs &k, unsigned) { k.twice = wsim::Selector::parse("12#2"); },
                 2},
        LineCase{"sent_twice_among_the_results",
                 [](wsim::Knobs &k, unsigned at) { k.twice = wsim::Selector::parse("12#" + std::to_string(at + 1)); },
                 2},
        // The first read does not add up and is read again; the second does.
        LineCase{"header_chunk_repeated_once",
                 [](wsim::Knobs &k, unsigned) { k.repeat_header = wsim::Selector::parse("12#3"); }, 2}),
    [](const testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

TEST_F(WrenchImportFaults, ReadThatNeverAddsUpStoresAndDeletesNothing) {
  wsim::Knobs knobs;
  knobs.repeat_header = wsim::Selector::parse("12");
  start(wrench_with_results(52), knobs);
  const std::string box = "error The data read from the wrench is inconsistent. Nothing was stored.";
  ASSERT_TRUE(session->run_until_call(box, 1, 60));
  ASSERT_TRUE(session->run_idle_polls(2));
  EXPECT_EQ(imports(), 0);
  EXPECT_EQ(count("joint_data"), 0);
  EXPECT_EQ(session->sim->state().image, original) << "nothing deleted";
  const std::vector<std::string> r = session->requests(false);
  EXPECT_EQ(std::count(r.begin(), r.end(), "12 00 00"), CorvanStateMachine::read_attempts);
  EXPECT_EQ(std::count(r.begin(), r.end(), "0F"), 0);
  EXPECT_EQ(session->host.count("error "), 1);

  // The lists of that read would replace what the wrench holds: a save is refused, nothing sent.
  EXPECT_FALSE(session->conversation->start_writing());
  EXPECT_TRUE(session->host.called("error The data read from the wrench is inconsistent. Saving data not possible"));
  ASSERT_TRUE(session->run_idle_polls(2));
  const std::vector<std::string> after = session->requests(false);
  EXPECT_EQ(std::count(after.begin(), after.end(), "0F"), 0);
  EXPECT_EQ(session->sim->state().image, original);
}

TEST_F(WrenchImportFaults, WrenchLostBeforeItAnswersTheCommitIsACutWrite) {
  wsim::Knobs knobs;
  knobs.vanish = wsim::Selector::parse("7B#1");
  knobs.vanish_ms = 300;
  start(wrench_with_results(52), knobs);
  // The first read; the wrench back with its results; the read after the second commit.
  ASSERT_TRUE(run_until_imports(3, 60));
  const std::vector<std::string> &calls = session->host.calls;
  const auto lost = std::find(calls.begin(), calls.end(), "lost connection during a transfer");
  ASSERT_NE(lost, calls.end());
  EXPECT_EQ(std::count_if(calls.begin(), lost, [](const std::string &c) { return c.rfind("set_status data saved", 0) == 0; }),
            0);
  EXPECT_EQ(std::count(calls.begin(), lost, "set_write_completed 1"), 0);
  EXPECT_EQ(session->host.count("set_write_completed 1"), 1) << "only the write the wrench committed";
  EXPECT_EQ(read_results[1], wrench_results()) << "the wrench kept its results";
  EXPECT_EQ(stored_rows(), wrench_results()) << "stored once, though read twice";
  EXPECT_EQ(read_results[2], "");
  expect_lists_without_results();
}

TEST_F(WrenchImportFaults, DatabaseErrorStoresNoneOfTheReadAndTheNextReadStoresAll) {
  start(wrench_with_results(5), {});
  execute_statement("create trigger full_disk before insert on joint_data when (select count(*) from joint_data) >= 2 "
                    "begin select raise(abort,'disk full'); end");
  ASSERT_TRUE(run_until_imports(1, 30));
  ASSERT_TRUE(session->run_idle_polls(2));
  EXPECT_EQ(ui.count("db_error disk full"), 1);
  EXPECT_EQ(count("joint_data"), 0);
  EXPECT_EQ(session->sim->state().image, original) << "nothing deleted";
  const std::vector<std::string> r = session->requests(false);
  EXPECT_EQ(std::count(r.begin(), r.end(), "0F"), 0);

  execute_statement("drop trigger full_disk");
  session->conversation->start_reading();  // the main window's read-again button
  ASSERT_TRUE(run_until_imports(3, 30));
  EXPECT_EQ(stored_rows(), wrench_results());
  EXPECT_EQ(count("joint_data"), 5);
  expect_lists_without_results();
}

}  // namespace

namespace {

// The answers the line may bring to one request at line speed: late (after the wait, so that the
// request goes again), sent more than once, or both; or late while the answer to the repeat goes
// missing.
struct AnswerFault {
  const char *name;
  bool late;
  unsigned copies;
  bool next_dropped;
};
const AnswerFault answer_faults[] = {
    {"late", true, 1, false},
    {"doubled", false, 2, false},
    {"late and doubled", true, 2, false},
    {"late and three times", true, 3, false},
    {"late and the next request dropped", true, 1, true},
};

// Sets the fault on the nth request of the command (two hex digits).
void set_answer_fault(wsim::Knobs &k, const AnswerFault &f, const std::string &command, unsigned n) {
  const std::string at = command + "#" + std::to_string(n);
  if (f.late) {
    k.delay = wsim::Selector::parse(at);
    k.delay_ms = 150;  // half again the usual wait of ten read time-outs
  }
  if (f.copies == 2) k.twice = wsim::Selector::parse(at);
  if (f.copies == 3) k.thrice = wsim::Selector::parse(at);
  if (f.next_dropped) k.drop = wsim::Selector::parse(command + "#" + std::to_string(n + 1));
}

// The memory answers that hold chunks of an image, the blocks a write of its lists takes and where
// the last of them begins.
unsigned memory_answers(const wsim::Bytes &image) {
  unsigned n = 0;
  for (std::size_t address = 0;; ++n) {
    const wsim::Bytes answer = wsim::read_answer(image, address, wsim::kMaxWrenchPayload, false);
    if (answer.empty()) return n;
    address += answer.size();
  }
}
unsigned write_blocks(const wsim::Bytes &image, unsigned *last_position = nullptr) {
  Decoded m = decode(image);
  m.results.clear();
  EXPECT_EQ(m.build_image(1700000000, 20000, 200000), "");
  unsigned n = 0;
  for (; m.next_write_block() != 0; ++n) {
    if (last_position) *last_position = m.write_position;
    m.write_position += m.next_write_block();
  }
  return n;
}

}  // namespace

// Every request of a read and a write, its answer late, doubled, both, or lost for its repeat, at the
// real wrench's line speed: no answer is taken for a later request. The read stores each result once
// and the deletion write leaves the wrench its lists; a block refused ends the write with the box and
// the wrench keeps its image.
TEST_F(WrenchImportFaults, NoAnswerIsTakenForALaterRequest) {
  const std::string wrench = wrench_with_results(5);
  const wsim::Bytes image = wsim::parse_description(wrench).image;
  unsigned last_block = 0;
  const unsigned answers = memory_answers(image), blocks = write_blocks(image, &last_block);
  ASSERT_GE(answers, 3u);
  ASSERT_GE(blocks, 3u);
  // How the row ends: the import's deletion write, and after it the user's save of the lists read; or
  // either of them with its last block refused (the fault on its second block).
  enum class Ending { deleted, saved, deletion_refused, save_refused };
  struct Request {
    const char *name;
    const char *command;
    unsigned n;
    Ending ending;
  };
  const Request requests[] = {
      {"first memory block", "12", 1, Ending::deleted},
      {"middle memory block", "12", answers / 2 + 1, Ending::deleted},
      {"last memory block", "12", answers, Ending::deleted},
      {"deletion write's block, the last refused", "14", 2, Ending::deletion_refused},
      {"save's block, the last refused", "14", blocks + 2, Ending::save_refused},
      {"start-write", "0F", 1, Ending::deleted},
      {"commit", "7B", 1, Ending::deleted},
      {"restart", "16", 1, Ending::saved},
      {"clock", "21", 1, Ending::deleted},
      {"language", "15", 1, Ending::deleted},
  };
  const std::string refusal = "error Protokoll error:20 returned:1";
  const auto boxes = [this] {
    const std::vector<std::string> &calls = session->host.calls;
    return std::count_if(calls.begin(), calls.end(), [](const std::string &c) { return c.rfind("error ", 0) == 0; });
  };
  // A row's fatal failure ends that row alone.
  auto run = [&](const Request &r, const AnswerFault &f) {
    begin_row();
    wsim::Knobs knobs;
    knobs.baud = 57600;
    knobs.reboot_ms = 200;
    set_answer_fault(knobs, f, r.command, r.n);
    // The last block, by its position: whether a late answer made its block go twice depends on how
    // busy the machine is, so a count of sends would miss it.
    const bool refused = r.ending == Ending::deletion_refused || r.ending == Ending::save_refused;
    if (refused) {
      knobs.write_status_at = int(last_block);
      // Refused in the deletion write, the save is not written at all. Counted by commits: a start
      // of the write answered late goes out again.
      if (r.ending == Ending::save_refused) knobs.write_status_after = 1;
    }
    start(wrench, knobs);
    CorvanStateMachine &c = *session->conversation;
    wsim::Bytes kept = original;
    if (r.ending != Ending::deletion_refused) {
      ASSERT_TRUE(run_until_imports(2, 30));
      EXPECT_EQ(session->sim->state().image, c.write_image);
      expect_lists_without_results();
      EXPECT_EQ(read_results[1], "");
      EXPECT_EQ(read_lists[1], wrench_lists());
      kept = session->sim->state().image;
    }
    if (r.ending == Ending::saved || r.ending == Ending::save_refused) {
      ASSERT_TRUE(c.start_writing());
    }
    if (refused) {
      ASSERT_TRUE(session->run_until_call(refusal, 1, 30));
      ASSERT_TRUE(session->run_idle_polls(2));
      EXPECT_EQ(session->sim->state().image, kept) << "the wrench keeps its image";
      EXPECT_EQ(session->host.count("set_status data saved"), r.ending == Ending::save_refused);
      EXPECT_EQ(boxes(), 1);
    } else {
      if (r.ending == Ending::saved) {
        ASSERT_TRUE(run_until_imports(3, 30));
        EXPECT_EQ(session->sim->state().image, c.write_image);
        expect_lists_without_results();
        EXPECT_EQ(read_lists[2], wrench_lists());
      }
      EXPECT_EQ(boxes(), 0);
      EXPECT_TRUE(session->host.called("set_status data saved: 3 sequences"));
    }
    ASSERT_FALSE(read_lists.empty());
    EXPECT_EQ(read_lists[0], wrench_lists());
    EXPECT_EQ(read_results[0], wrench_results());
    EXPECT_EQ(stored_rows(), wrench_results());
  };
  for (const Request &r : requests)
    for (const AnswerFault &f : answer_faults) {
      SCOPED_TRACE(std::string(r.name) + ", " + f.name);
      run(r, f);
      session.reset();
    }
}

// A block is late and sent again, and the wrench refuses the repeat: which send it refused no answer
// tells, so the write ends with the box and the wrench keeps its image.
TEST_F(WrenchImportFaults, ARefusedRepeatOfABlockEndsTheWrite) {
  wsim::Knobs knobs;
  knobs.baud = 57600;
  knobs.delay = wsim::Selector::parse("14#2");
  knobs.delay_ms = 150;
  knobs.write_status = wsim::Selector::parse("14#3");
  start(wrench_with_results(5), knobs);
  ASSERT_TRUE(session->run_until_call("error Protokoll error:20 returned:1", 1, 30));
  ASSERT_TRUE(session->run_idle_polls(2));
  EXPECT_EQ(session->sim->state().image, original);
  EXPECT_FALSE(session->host.called("set_status data saved"));
  EXPECT_EQ(session->host.count("error "), 1);
  EXPECT_EQ(stored_rows(), wrench_results());
}

// An answer comes twice, its copy at any moment: with it, a few milliseconds later when the next
// request may already have gone out, or just after it. Memory answers name no address and block
// answers no block: a copy taken for the next request's answer would shift every answer after it.
// The read during which it came is read again, the write is written again from a new start, and a
// block refused meanwhile ends the write with the box. Each result is stored once, and the wrench
// holds exactly the image written or its old one.
class WrenchImportAtLineSpeed : public WrenchImportFaults, public testing::WithParamInterface<unsigned> {};

std::string speed_name(const testing::TestParamInfo<unsigned> &info) {
  return info.param ? std::to_string(info.param) + "_baud" : "full_speed";
}

TEST_P(WrenchImportAtLineSpeed, AnAnswersCopyIsNeverTakenForAnotherRequest) {
  // As many results as fill most of the memory's blocks: a copy shifts results by whole results.
  const std::string wrench = wrench_with_results(40);
  const wsim::Bytes image = wsim::parse_description(wrench).image;
  const unsigned answers = memory_answers(image), blocks = write_blocks(image);
  ASSERT_GE(answers, 3u);
  ASSERT_GE(blocks, 3u);
  struct Request {
    std::string name;
    std::string at;
    bool next_block_refused;
  };
  const Request requests[] = {
      {"first memory block", "12#1", false},
      {"middle memory block", "12#" + std::to_string(answers / 2 + 1), false},
      {"last memory block", "12#" + std::to_string(answers), false},
      {"the memory's end", "12#" + std::to_string(answers + 1), false},
      {"write block", "14#2", false},
      {"write block, the next refused", "14#2", true},
      {"commit", "7B#1", false},
      {"language request", "15#1", false},
  };
  const std::string refusal = "error Protokoll error:20 returned:";
  const unsigned baud = GetParam();
  auto run = [&](const Request &r, int later_ms) {
    begin_row();
    wsim::Knobs knobs;
    knobs.baud = baud;
    answer_copy::set(knobs, r.at, later_ms);
    if (r.next_block_refused) knobs.write_status = wsim::Selector::parse("14#3");
    start(wrench, knobs);
    CorvanStateMachine &c = *session->conversation;
    // A refusal that came before the next block went out, and was dropped with the copy, leaves the
    // write to be done again; one that came later ends it.
    const bool ended = r.next_block_refused && [&] {
      EXPECT_TRUE(session->run_until([&] { return session->host.called(refusal) || imports() >= 2; }, 30));
      return session->host.called(refusal);
    }();
    if (ended) {
      ASSERT_TRUE(session->run_idle_polls(2));
      EXPECT_EQ(session->sim->state().image, original) << "the wrench keeps its image";
      EXPECT_FALSE(session->host.called("set_status data saved"));
    } else {
      // The read, the deletion write, the read that follows.
      ASSERT_TRUE(run_until_imports(2, 30));
      EXPECT_EQ(session->sim->state().image, c.write_image);
      expect_lists_without_results();
      EXPECT_EQ(read_results[1], "");
      EXPECT_EQ(read_lists[1], wrench_lists());
      EXPECT_TRUE(session->host.called("set_status data saved: 3 sequences"));
    }
    EXPECT_EQ(session->host.count("error "), ended ? 1 : 0);
    EXPECT_LE(reads_before_the_write(), 2);
    ASSERT_FALSE(read_lists.empty());
    EXPECT_EQ(read_lists[0], wrench_lists());
    EXPECT_EQ(read_results[0], wrench_results());
    EXPECT_EQ(stored_rows(), wrench_results());
  };
  for (const Request &r : requests)
    for (int later_ms : answer_copy::moments) {
      SCOPED_TRACE(r.name + ", the copy " + answer_copy::moment_name(later_ms));
      run(r, later_ms);
      session.reset();
    }
}

// The copy of a memory answer at every moment from the same write to far beyond the wait for a
// quiet line (the wrench, busy sending it, answers the next request after it): the delete question
// comes once, after the read that is whole, and each result is stored once.
TEST_F(WrenchImportFaults, AMemoryAnswersCopyAtAnyMomentLeavesEachResultStoredOnce) {
  const std::string wrench = wrench_with_results(5);
  const unsigned answers = memory_answers(wsim::parse_description(wrench).image);
  const std::string at = "12#" + std::to_string(answers / 2 + 1);
  // Every 3 ms across the wait of ten read time-outs and half again beyond it.
  const int span_ms = 3 * CorvanStateMachine::resend_grace * 10 / 2;
  for (int later_ms = 0; later_ms <= span_ms; later_ms += 3) {
    SCOPED_TRACE("the copy " + answer_copy::moment_name(later_ms));
    begin_row();
    wsim::Knobs knobs;
    answer_copy::set(knobs, at, later_ms);
    start(wrench, knobs);
    ui.delete_at_once = false;  // asked, and answered No
    ASSERT_TRUE(run_until_imports(1, 30));
    ASSERT_TRUE(session->run_idle_polls(2));
    EXPECT_EQ(imports(), 1);
    EXPECT_EQ(ui.count("ask_delete_joints"), 1);
    EXPECT_EQ(read_results[0], wrench_results());
    EXPECT_EQ(stored_rows(), wrench_results());
    EXPECT_EQ(session->sim->state().image, original);
    EXPECT_EQ(session->host.count("error "), 0);
    session.reset();
  }
}

// A line that never goes quiet, from the third memory request on: another command's answers (the
// idle poll's), the open request's own answers (an empty memory answer) or noise bytes, each for
// 30 s of chatter at the wrench's pace of 40 ms, all waits of the link shortened five times. The
// conversation is never silent for longer than the link would wait before it gives up: the read
// goes on, or the transfer ends as on a wrench that stopped answering, and a read that none of its
// attempts could make whole ends with its box. Once the line is quiet the read ends (the user's
// read after the box); each result is stored once and the wrench keeps exactly its lists.
TEST_P(WrenchImportAtLineSpeed, ALineThatNeverGoesQuietNeverHoldsTheConversationForGood) {
  constexpr uint32_t read_timeout_ms = 2;  // the COM port's 10 ms, five times shorter
  constexpr unsigned every_ms = 8, for_ms = 6000;
  wsim::Telegram idle_answer, empty_memory;
  idle_answer.command = 0xC3;
  idle_answer.payload = {0xFF};
  empty_memory.command = 0x12;
  struct Chatter {
    const char *name;
    wsim::Bytes bytes;
    bool gives_up;  // could be taken for the open request's answer: the link gives up
  };
  const Chatter chatters[] = {{"the idle poll's answers", wsim::encode(idle_answer), false},
                              {"empty memory answers", wsim::encode(empty_memory), true},
                              {"noise bytes", {0x55}, false}};
  // The longest the link waits before it gives up, twice over, in the program's own time (a machine
  // busy elsewhere, or a simulator kept from the processor, is no wait of the program's). A machine so
  // busy that it stops the program inside a step for a moment (seen under the sanitizers: 0.8 s)
  // stretches a wait by as much, so the bound is at least a quarter of the chatter's time, still far
  // below the whole chatter that a wait without end lets pass.
  const uint64_t give_up_ms =
      std::max<uint64_t>(2ULL * LSM_ANSWER_TIMEOUTS * CorvanStateMachine::resend_grace * read_timeout_ms, for_ms / 4);
  const corvan_test::ProgramTime &t = corvan_test::program_time();
  const unsigned baud = GetParam();
  // The answer the chatter begins with comes twice as well, its copy a little later or after the next
  // request: the read begun again must not wait for a quiet line for good either.
  constexpr int no_copy = 0;
  const int copies[] = {no_copy, 3, answer_copy::after_the_next_request};
  for (const Chatter &chatter : chatters)
    for (const int copy : copies) {
      SCOPED_TRACE(std::string(chatter.name) +
                   (copy == no_copy ? "" : ", a copy " + answer_copy::moment_name(copy)));
      begin_row();
      wsim::Knobs knobs;
      knobs.baud = baud;
      if (copy != no_copy) answer_copy::set(knobs, "12#3", copy);
      knobs.chatter = chatter.bytes;
      knobs.chatter_every_ms = every_ms;
      knobs.chatter_from = wsim::Selector::parse("12#3");
      knobs.chatter_for_ms = for_ms;
      start(wrench_with_results(5), knobs);
      ASSERT_NO_FATAL_FAILURE(session->use_read_timeout(read_timeout_ms));
      // The chatter's whole time from its beginning (late on a busy machine), then the read to its
      // end.
      const auto chatter_began = [&] { return session->transcript().find("chatter begins") != std::string::npos; };
      ASSERT_TRUE(session->run_until(chatter_began, 30));
      const uint64_t began = t.now();
      session->run_until([] { return false; }, for_ms / 1000.0 + 0.5);
      const uint64_t ended = t.now();
      const std::string read_box = "error The data read from the wrench is inconsistent. Nothing was stored.";
      if (chatter.gives_up) {
        // Taken for the memory's answers, it leaves no read whole, however often the link starts
        // again: the read gives up with its box, nothing stored, and the user reads again.
        EXPECT_EQ(session->host.count(read_box), 1);
        EXPECT_EQ(imports(), 0);
        session->conversation->start_reading();
      }
      ASSERT_TRUE(run_until_imports(2, 30));

      long long first_ms = -1, last_ms = -1;
      for (const wsim::TranscriptEntry &e : wsim::read_transcript(session->transcript_path()))
        if (e.direction == "W>H" && e.remark == "chatter") {
          if (first_ms < 0) first_ms = e.ms;
          last_ms = e.ms;
        }
      // The chatter lasted its time. How many telegrams it sent says nothing: a simulator kept from
      // the processor sends one where it could have sent ten.
      EXPECT_GE(last_ms - first_ms, for_ms * 3LL / 4) << "the chatter ended early";
      EXPECT_LE(t.longest_silence(began, ended), give_up_ms) << "the program's longest stretch without a request";
      // The link's start from nothing on the line is told as one lost connection. Once the read
      // after the write has begun, the idle polls' own answers look like the chatter, and a machine
      // so busy that the wrench falls silent longer than the shortened waits may lose the line
      // there and read the emptied wrench again.
      EXPECT_EQ(lost_before_import[1] > 1, chatter.gives_up);
      EXPECT_EQ(session->host.count("error "), chatter.gives_up ? 1 : 0);
      EXPECT_EQ(read_results[1], "");
      EXPECT_EQ(read_results[0], wrench_results());
      EXPECT_EQ(stored_rows(), wrench_results());
      expect_lists_without_results();
      session.reset();
    }
}

// A wrench that answers every memory request, or every block of a write, twice: no read is whole and
// no write can be trusted. After its attempts the read ends with the box, nothing stored and nothing
// deleted; the write ends with the box, and the wrench keeps its image.
TEST_F(WrenchImportFaults, EveryAnswerTwiceNeverPassesForAWholeReadOrWrite) {
  struct Case {
    const char *name;
    const char *twice;
    const char *box;
  } cases[] = {
      {"memory answers", "12", "error The data read from the wrench is inconsistent. Nothing was stored."},
      {"write blocks", "14", "error The wrench's answer does not fit the request. Data transfer incomplete."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    begin_row();
    wsim::Knobs knobs;
    knobs.twice = wsim::Selector::parse(c.twice);
    start(wrench_with_results(5), knobs);
    ASSERT_TRUE(session->run_until_call(c.box, 1, 60));
    ASSERT_TRUE(session->run_idle_polls(2));
    EXPECT_EQ(session->host.count("error "), 1);
    EXPECT_EQ(session->sim->state().image, original) << "the wrench keeps its image";
    EXPECT_FALSE(session->host.called("set_status data saved"));
    const std::vector<std::string> r = session->requests(false);
    const bool reading = std::string(c.twice) == "12";
    EXPECT_EQ(std::count(r.begin(), r.end(), "12 00 00"), reading ? CorvanStateMachine::read_attempts : 1);
    // Each write from a new start, and the new start that discards the last.
    EXPECT_EQ(std::count(r.begin(), r.end(), "0F"), reading ? 0 : CorvanStateMachine::write_attempts + 1);
    EXPECT_EQ(std::count(r.begin(), r.end(), "7B"), 0);
    EXPECT_EQ(stored_rows(), reading ? "" : wrench_results()) << "stored once, or nothing from a read never whole";
    if (reading) {
      EXPECT_FALSE(session->conversation->start_writing());
    }
    session.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, WrenchImportAtLineSpeed, testing::Values(0u, 57600u), speed_name);

namespace {

// A wrench whose every answer of one kind comes more than once, at the real wrench's line speed and
// at full speed: a copy after the next request went out, doubled, or three times. No read or write
// of it can be trusted, however often the link gives up and starts again: the read ends with its box
// after its attempts (nothing stored, nothing asked, nothing written), a write with its box and the
// wrench's old image. The attempts are counted by the reads from the memory's start the wrench saw,
// not by time.
struct PersistentFault {
  const char *name;
  const char *twice, *thrice, *late_copy;
  unsigned baud;
  int results;
  wsim::ReadSize read_size;
};

void PrintTo(const PersistentFault &c, std::ostream *os) { *os << c.name; }

class WrenchImportPersistentFault : public WrenchImportFaults, public testing::WithParamInterface<PersistentFault> {
 protected:
  // The wrench of the row, with its fault, on the line.
  void start_row() {
    const PersistentFault &f = GetParam();
    wsim::Knobs knobs;
    knobs.baud = f.baud;
    knobs.read_size = f.read_size;
    if (*f.twice) knobs.twice = wsim::Selector::parse(f.twice);
    if (*f.thrice) knobs.thrice = wsim::Selector::parse(f.thrice);
    if (*f.late_copy) knobs.late_copy = wsim::Selector::parse(f.late_copy);
    start(wrench_with_results(f.results), knobs);
  }
};

TEST_P(WrenchImportPersistentFault, AReadThatCannotBeMadeWholeEndsWithTheBoxHoweverOftenTheLinkStartsAgain) {
  start_row();
  ui.delete_at_once = false;
  const std::string box = "error The data read from the wrench is inconsistent. Nothing was stored.";
  // The bound of the test run alone; what is judged is the work the program did before the box.
  ASSERT_TRUE(session->run_until_call(box, 1, 120)) << session->host.count("lost connection") << " lost connections";
  ASSERT_TRUE(session->run_idle_polls(2));
  const std::vector<std::string> r = session->requests(false);
  EXPECT_LE(std::count(r.begin(), r.end(), "12 00 00"), CorvanStateMachine::read_attempts)
      << "reads from the memory's start";
  EXPECT_EQ(session->host.count("error "), 1);
  EXPECT_EQ(imports(), 0);
  EXPECT_EQ(ui.count("ask_delete_joints"), 0);
  EXPECT_EQ(count("joint_data"), 0);
  EXPECT_EQ(std::count(r.begin(), r.end(), "0F"), 0);
  EXPECT_EQ(session->sim->state().image, original) << "nothing deleted";
  EXPECT_FALSE(session->conversation->start_writing());
  // The user's read again is a new read, with attempts of its own, and it ends so again.
  session->conversation->start_reading();
  ASSERT_TRUE(session->run_until_call(box, 2, 120));
  const std::vector<std::string> again = session->requests(false);
  EXPECT_LE(std::count(again.begin(), again.end(), "12 00 00"), 2 * CorvanStateMachine::read_attempts);
  EXPECT_EQ(count("joint_data"), 0);
  EXPECT_EQ(session->sim->state().image, original);
}

INSTANTIATE_TEST_SUITE_P(
    Read, WrenchImportPersistentFault,
    testing::Values(
        PersistentFault{"late_copy_57600_baud", "", "", "12", 57600, 5, wsim::ReadSize::Max71},
        PersistentFault{"late_copy_57600_baud_40_results", "", "", "12", 57600, 40, wsim::ReadSize::Max71},
        PersistentFault{"late_copy_57600_baud_one_chunk_each", "", "", "12", 57600, 5, wsim::ReadSize::OneChunk},
        PersistentFault{"late_copy_full_speed", "", "", "12", 0, 5, wsim::ReadSize::Max71},
        PersistentFault{"twice_57600_baud", "12", "", "", 57600, 5, wsim::ReadSize::Max71},
        PersistentFault{"thrice_57600_baud", "", "12", "", 57600, 5, wsim::ReadSize::Max71},
        PersistentFault{"thrice_full_speed", "", "12", "", 0, 5, wsim::ReadSize::Max71}),
    [](const testing::TestParamInfo<PersistentFault> &info) { return std::string(info.param.name); });

// A write to such a wrench, every answer of it (its new start, each block, the commit or the restart)
// coming more than once: the user's save of changed lists, and the deletion write after a read. The
// write ends within the link's give-up time, judged in the program's own time: the wrench holds the
// whole new image and no box came, or one box came and the wrench holds its old image byte for byte.
// The results read before the write are stored once.
class WrenchSavePersistentFault : public WrenchImportPersistentFault {};

TEST_P(WrenchSavePersistentFault, TheWriteEndsWholeOrWithItsBoxAndTheOldImage) {
  const corvan_test::ProgramTime &t = corvan_test::program_time();
  for (const bool users_save : {true, false}) {
    SCOPED_TRACE(users_save ? "the user's save" : "the deletion write");
    begin_row();
    start_row();
    CorvanStateMachine &c = *session->conversation;
    uint64_t began = 0;
    if (users_save) {
      ui.delete_at_once = false;  // asked, and answered No: the results stay on the wrench
      ASSERT_TRUE(run_until_imports(1, 60));
      ASSERT_TRUE(session->run_idle_polls(1));
      c.sequences.erase(c.sequences.begin());
      began = t.now();
      ASSERT_TRUE(c.start_writing());
    } else {
      const std::function<void()> import = session->host.on_import;
      session->host.on_import = [&, import] {
        began = t.now();
        import();
      };
      ASSERT_TRUE(run_until_imports(1, 60));
      ASSERT_TRUE(c.write_under_way()) << "the deletion write follows the read";
    }
    const wsim::Bytes meant = c.write_image;
    ASSERT_NE(meant, original);
    // The bound of the test run alone; what is judged is the program's own time.
    ASSERT_TRUE(session->run_until([&] { return !c.write_under_way(); }, 120)) << "the write never ends";
    const uint64_t ended = t.now();
    // The link's give-up time, twice over: ten waits of the usual grace of ten read time-outs.
    constexpr uint64_t bound_ms = 2 * LSM_ANSWER_TIMEOUTS * CorvanStateMachine::resend_grace * 10;
    EXPECT_LE(t.longest_silence(began, ended), bound_ms) << "the program's longest stretch without a request";
    const bool boxed = session->host.called("error ");
    if (!boxed) {
      ASSERT_TRUE(run_until_imports(2, 60)) << "the wrench read again after the write";
    }
    ASSERT_TRUE(session->run_idle_polls(2));
    const std::vector<std::string> r = session->requests(false);
    EXPECT_LE(std::count(r.begin(), r.end(), "0F"), CorvanStateMachine::write_attempts + 1)
        << "writes from a new start";
    EXPECT_EQ(session->host.count("error "), boxed ? 1 : 0);
    EXPECT_EQ(session->sim->state().image, boxed ? original : meant) << "the old image or the whole new one";
    EXPECT_EQ(session->host.called("set_status data saved"), !users_save && !boxed);
    EXPECT_EQ(stored_rows(), wrench_results()) << "each result once";
    session.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Save, WrenchSavePersistentFault,
    testing::Values(PersistentFault{"late_copy_full_speed", "", "", "0F,14,16,7B", 0, 5, wsim::ReadSize::Max71},
                    PersistentFault{"late_copy_57600_baud", "", "", "0F,14,16,7B", 57600, 5, wsim::ReadSize::Max71},
                    PersistentFault{"twice_full_speed", "0F,14,16,7B", "", "", 0, 5, wsim::ReadSize::Max71},
                    PersistentFault{"twice_57600_baud", "0F,14,16,7B", "", "", 57600, 5, wsim::ReadSize::Max71},
                    PersistentFault{"thrice_full_speed", "", "0F,14,16,7B", "", 0, 5, wsim::ReadSize::Max71},
                    PersistentFault{"thrice_57600_baud", "", "0F,14,16,7B", "", 57600, 5, wsim::ReadSize::Max71}),
    [](const testing::TestParamInfo<PersistentFault> &info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A line that keeps sending, at every pace from faster than anything the program could read to slower
// than its quiet wait: another command's answer, an answer the open request could take, or noise
// bytes; from the read's end, the last block before the commit, an idle poll, or the first block of
// a write during which the main window is closed; for 5 s, 30 s or without end (the link's waits and
// the chatter shortened). Whatever the line sends, the next request or a box comes within the link's
// give-up time, in the program's own time (a wait without end would let the whole chatter pass). Each
// result is stored once, and the wrench holds its old image or the whole new one.
enum class Moment { read_end, before_commit, idle, close };
enum class Sent { other_answer, takeable_answer, noise };

struct ChatterRow {
  const char *name;
  Moment moment;
  Sent sent;
  unsigned every_ms;
  unsigned for_ms;  // 0: without end
  unsigned baud;
};

void PrintTo(const ChatterRow &c, std::ostream *os) { *os << c.name; }

class WrenchImportChatter : public WrenchImportFaults, public testing::WithParamInterface<ChatterRow> {};

TEST_P(WrenchImportChatter, TheNextRequestOrABoxComesWithinTheLinksGiveUpTime) {
  const ChatterRow &row = GetParam();
  // The link's waits as they are (the COM port's read time-out of 10 ms): a wait counted by read
  // time-outs in which no byte came is held by a line that sends faster than that. The chatter lasts
  // 8 s for 30 s (2 s for 5 s).
  constexpr unsigned watched_ms = 8000;
  // The link's give-up time, twice over: ten waits of the usual grace of ten read time-outs.
  constexpr uint64_t bound_ms = 2 * LSM_ANSWER_TIMEOUTS * CorvanStateMachine::resend_grace * 10;
  const std::string wrench = wrench_with_results(5);
  const wsim::Bytes image = wsim::parse_description(wrench).image;
  const unsigned answers = memory_answers(image), blocks = write_blocks(image);
  const wsim::Bytes idle_answer = corvan_test::wrench_telegram(0xC3, {0xFF}),
                    memory_end = corvan_test::wrench_telegram(0x12, {});
  const wsim::Bytes block_taken = corvan_test::wrench_telegram(0x14, {0x00});
  struct Place {
    const char *from;
    wsim::Bytes other, takeable;
  };
  const Place place = row.moment == Moment::read_end ? Place{"12#", idle_answer, memory_end}
                      : row.moment == Moment::idle   ? Place{"C3:FF#", memory_end, idle_answer}
                                                     : Place{"14#", idle_answer, block_taken};
  const unsigned nth = row.moment == Moment::read_end ? answers + 1
                       : row.moment == Moment::idle   ? 3
                       : row.moment == Moment::close  ? 1
                                                      : blocks;
  wsim::Knobs knobs;
  knobs.baud = row.baud;
  knobs.reboot_ms = 200;
  knobs.chatter = row.sent == Sent::noise ? wsim::Bytes{0x55} : row.sent == Sent::other_answer ? place.other : place.takeable;
  knobs.chatter_every_ms = row.every_ms;
  knobs.chatter_from = wsim::Selector::parse(place.from + std::to_string(nth));
  knobs.chatter_for_ms = row.for_ms;
  start(wrench, knobs);
  CorvanStateMachine &c = *session->conversation;
  const corvan_test::ProgramTime &t = corvan_test::program_time();
  const auto chatter_began = [&] { return session->transcript().find("chatter begins") != std::string::npos; };
  ASSERT_TRUE(session->run_until(chatter_began, 30));
  const uint64_t began = t.now();
  const bool endless = row.for_ms == 0;
  const unsigned chatter_ms = endless ? watched_ms : row.for_ms;
  if (row.moment == Moment::close) {
    // The window closes once nothing is written any more; the wrench stays on the line.
    ASSERT_TRUE(c.write_under_way());
    const auto write_over = [&] { return !c.write_under_way(); };
    EXPECT_TRUE(session->run_until(write_over, 30));
    EXPECT_LE(t.now() - began, bound_ms) << "the close waited for the write";
    const wsim::Bytes held = session->sim->state().image;
    EXPECT_TRUE(held == original || held == c.write_image) << "the wrench holds a part of an image";
  }
  // The chatter's whole time from its beginning, in the program's time.
  session->run_until([&] { return t.now() - began >= chatter_ms; }, chatter_ms / 1000.0 * 4 + 30);
  EXPECT_LE(t.longest_silence(began, t.now()), bound_ms) << "the program's longest stretch without a request";
  const std::string box = "error ";
  // The line quiet again: the read, the deletion write and a read of the emptied wrench end (a write
  // cut by a link given up is read and written again), or a box came.
  const auto settled = [&] { return (imports() > 1 && read_results.back().empty()) || session->host.called(box); };
  if (!endless) {
    EXPECT_TRUE(session->run_until(settled, 60));
  }
  EXPECT_LE(session->host.count(box), 1);
  if (session->host.called(box)) {
    std::cerr << "box: " << session->host.calls.back() << "\n";
  }
  const std::string stored = stored_rows();
  EXPECT_TRUE(stored.empty() || stored == wrench_results()) << "each result once";
  if (imports() > 0) {
    EXPECT_EQ(read_results[0], wrench_results());
    EXPECT_EQ(stored, wrench_results());
  }
  const Decoded now = decode(session->sim->state().image);
  EXPECT_EQ(lists(now), wrench_lists());
  EXPECT_TRUE(session->sim->state().image == original || now.results.empty()) << "the old image or the whole new one";
  if (!endless && !session->host.called(box)) expect_lists_without_results();
}

// Every interval, every kind of chatter and every moment, each at least once, and the far ends (1 ms,
// without end) at every moment.
INSTANTIATE_TEST_SUITE_P(
    Rows, WrenchImportChatter,
    testing::Values(ChatterRow{"read_end_other_answer_3ms_30s", Moment::read_end, Sent::other_answer, 3, 8000, 57600},
                    ChatterRow{"read_end_takeable_1ms_without_end", Moment::read_end, Sent::takeable_answer, 1, 0, 57600},
                    ChatterRow{"read_end_noise_1ms_30s_full_speed", Moment::read_end, Sent::noise, 1, 8000, 0},
                    ChatterRow{"read_end_noise_8ms_without_end", Moment::read_end, Sent::noise, 8, 0, 57600},
                    ChatterRow{"before_commit_other_answer_1ms_without_end", Moment::before_commit, Sent::other_answer, 1, 0, 57600},
                    ChatterRow{"before_commit_takeable_5ms_5s", Moment::before_commit, Sent::takeable_answer, 5, 2000, 57600},
                    ChatterRow{"before_commit_takeable_1ms_30s_full_speed", Moment::before_commit, Sent::takeable_answer, 1, 8000, 0},
                    ChatterRow{"before_commit_noise_2ms_30s", Moment::before_commit, Sent::noise, 2, 8000, 0},
                    ChatterRow{"idle_other_answer_1ms_30s", Moment::idle, Sent::other_answer, 1, 8000, 57600},
                    ChatterRow{"idle_takeable_10ms_without_end_full_speed", Moment::idle, Sent::takeable_answer, 10, 0, 0},
                    ChatterRow{"idle_noise_15ms_5s", Moment::idle, Sent::noise, 15, 2000, 57600},
                    ChatterRow{"idle_noise_1ms_without_end", Moment::idle, Sent::noise, 1, 0, 57600},
                    ChatterRow{"close_other_answer_40ms_30s", Moment::close, Sent::other_answer, 40, 8000, 57600},
                    ChatterRow{"close_takeable_1ms_30s", Moment::close, Sent::takeable_answer, 1, 8000, 57600},
                    ChatterRow{"close_noise_1ms_without_end", Moment::close, Sent::noise, 1, 0, 57600}),
    [](const testing::TestParamInfo<ChatterRow> &info) { return std::string(info.param.name); });

}  // namespace

namespace {

// After the box the same wrench is not read again on its own while the link keeps starting again (it
// would end so again, box after box); plugged in anew, it is a new read the user waits for.
TEST_F(WrenchImportFaults, AfterTheBoxTheWrenchIsReadAgainOnlyWhenPluggedInAnewOrAsked) {
  wsim::Knobs knobs;
  knobs.baud = 57600;
  knobs.late_copy = wsim::Selector::parse("12");
  start(wrench_with_results(5), knobs);
  ui.delete_at_once = false;
  const std::string box = "error The data read from the wrench is inconsistent. Nothing was stored.";
  ASSERT_TRUE(session->run_until_call(box, 1, 120));
  const auto reads = [&] {
    const std::vector<std::string> r = session->requests(false);
    return std::count(r.begin(), r.end(), "12 00 00");
  };
  const long first = reads();
  // The idle polls go unanswered: the link gives up and finds the wrench again, twice.
  wsim::Knobs silent_idle = knobs;
  silent_idle.drop = wsim::Selector::parse("C3:FF");
  session->sim->set_knobs(silent_idle);
  const int lost = session->host.count("lost connection");
  ASSERT_TRUE(session->run_until([&] { return session->host.count("lost connection") >= lost + 2; }, 60));
  session->sim->set_knobs(knobs);
  ASSERT_TRUE(session->run_idle_polls(2));
  EXPECT_EQ(reads(), first) << "read again on its own";
  EXPECT_EQ(session->host.count(box), 1);
  // Unplugged and plugged in again: read anew, with attempts of its own.
  session->sim->vanish(300);
  ASSERT_TRUE(session->run_until_call(box, 2, 120));
  EXPECT_LE(reads(), first + CorvanStateMachine::read_attempts);
  EXPECT_GT(reads(), first);
  EXPECT_EQ(imports(), 0);
  EXPECT_EQ(count("joint_data"), 0);
  EXPECT_EQ(session->sim->state().image, original);
}

}  // namespace
