// The language upload against the simulated wrench over a pseudo-terminal: what reaches the
// wrench, what follows the upload, the transfer log, refusals and late answers.
#include "devicelink/CorvanStateMachine.h"
#include "devicelink/answer_copy.h"
#include "devicelink/corvan_session.h"
#include "devicelink/language_fake_host.h"
#include "devicelink/link_fixture.h"
#include "hang_guard.h"
#include "odd_nodes.h"
#include "platform/mstime.h"
#include "temp_dir.h"
#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_simulator.h"
#include "tools/wrench-sim/wsim_transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char *const log_failed = "Opening the logfile failed. Loggin disabled.";
const char *const data_corrupted =
    "ERROR: Language data corrupted. Please reconnect the device to repair the langauge data.";
// What a box adds when the upload a save waited for fails.
const std::string not_saved = "\nThe settings and sequences were not saved on the wrench either.";

class UploadMachine : public CorvanStateMachine {
public:
  // The read time-out of the FTDI transport, which the wrench normally uses: 10 ms, the COM port's,
  // leaves a simulator starved by a loaded test machine too little time to answer.
  // The simulated wrench stores a datagram at once, so the next goes as soon as it is answered
  // instead of after the real wrench's three read time-outs; UploadFlow keeps the real pause and
  // checks it.
  explicit UploadMachine(CorvanHost *host) : CorvanStateMachine(host) {
    if (link->serdev)
      ls_set_read_timeout(link->serdev, read_timeout_ms);
    upload_pause = 0;
  }
  static constexpr uint32_t read_timeout_ms = 20;
  static constexpr uint32_t late_answer_ms = late_upload_answer_ms;
  ~UploadMachine() override { tgm_link_delete(link); }
  bool telegram_received() override {
    answered.push_back(link->rx.bytes[TGM_CMD]);
    return CorvanStateMachine::telegram_received();
  }
  bool was_answered(uint8_t command) const {
    return std::find(answered.begin(), answered.end(), command) != answered.end();
  }
  std::vector<uint8_t> answered;
};

// A host telegram as the wrench received it: its command and the arguments behind the serial.
struct Sent {
  uint8_t command;
  std::vector<uint8_t> args;
  bool is_font(uint8_t sub) const { return command == 0x15 && !args.empty() && args[0] == sub; }
};

// The upload's requests are picked by their kind ("15:00" the start, "15:01" a datagram, "15:03"
// the end), never by their place among all language requests: the read's own language request,
// sent again when a busy machine answers late, would shift every place after it.
const char *const upload_start = "15:00#1";

std::string hex_line(const uint8_t *p, size_t n) {
  std::string text;
  char one[8];
  for (size_t i = 0; i < n; ++i) {
    snprintf(one, sizeof one, " 0x%02x", p[i]);
    text += one;
  }
  return text;
}

// "0f" for a command, "15:01" for a language telegram.
std::string token(const Sent &s) {
  char text[8];
  if (s.command == 0x15 && !s.args.empty())
    snprintf(text, sizeof text, "15:%02x", s.args[0]);
  else
    snprintf(text, sizeof text, "%02x", s.command);
  return text;
}

long count_font(const std::vector<Sent> &sent, uint8_t sub) {
  return std::count_if(sent.begin(), sent.end(), [&](const Sent &s) { return s.is_font(sub); });
}

// The commands after the last end telegram, repeats folded, up to the restart or the commit.
std::string after_upload(const std::vector<Sent> &sent) {
  auto end = std::find_if(sent.rbegin(), sent.rend(), [](const Sent &s) { return s.is_font(3); });
  if (end == sent.rend())
    return "no end telegram";
  std::string story;
  for (auto it = end.base(); it != sent.end(); ++it) {
    std::string t = token(*it);
    if (t == "c3")
      continue;  // idle polls
    if (story.size() < t.size() || story.compare(story.size() - t.size(), t.size(), t) != 0)
      story += (story.empty() ? "" : " ") + t;
    if (t == "16" || t == "7b")
      break;
  }
  return story;
}

std::vector<std::string> lines_of(const std::string &path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

class LanguageUploadSim : public testing::Test {
protected:
  void SetUp() override {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    home_ = here;
    // The transfer log goes to the working directory.
    ASSERT_EQ(chdir(work_.c_str()), 0);
    name_no_ports();
    setenv("LS_COM0", (directory_ + "/wrench").c_str(), 1);
    CorvanStateMachine::upload_pending = false;
    CorvanStateMachine::restart_after_write = true;
    CorvanStateMachine::next_poll_time = 0;
  }
  void TearDown() override {
    if (simulator_)
      simulator_->stop();
    simulator_.reset();
    (void)chdir(home_.c_str());
  }

  // The wrench stays on the line when it restarts, so that a test ends in idle.
  void start(wsim::WrenchState wrench = {}, wsim::Knobs knobs = {}) {
    // A real wrench holds at least its header and settings; a read that ends at the start is none.
    if (wrench.image.empty()) wrench.image = wsim::parse_description("").image;
    wsim::Options options;
    options.link_path = directory_ + "/wrench";
    options.transcript_path = directory_ + "/transcript";
    options.knobs = knobs;
    options.knobs.reboot = wsim::Reboot::Stay;
    simulator_ = std::make_unique<wsim::Simulator>(std::move(wrench), options);
    simulator_->start();
  }

  // Polls as the idle handler does until done() holds; false after the time, or when a step
  // blocked (a file that held its writer) until the hang guard took it back.
  static bool poll_until(UploadMachine &m, const std::function<bool()> &done, uint32_t within_ms = 60000) {
    const uint32_t start = ms_ticks();
    while (!done()) {
      if (ms_ticks() - start > within_ms)
        return false;
      HangGuard guard(10);
      lsm_poll(&m.ctx);
      if (guard.fired()) {
        ADD_FAILURE() << "a step of the conversation blocked";
        return false;
      }
    }
    return true;
  }
  static void poll_for(UploadMachine &m, uint32_t ms) { poll_until(m, [] { return false; }, ms); }
  // Long enough for a repeat of the last request or the next request to go out.
  static constexpr uint32_t nothing_follows_ms = 2 * CorvanStateMachine::resend_grace * UploadMachine::read_timeout_ms;

  // Reads the wrench, saves, and goes on until the wrench has answered the restart.
  static void save_after_reading(UploadMachine &m, const LanguageFakeHost &host) {
    ASSERT_TRUE(poll_until(m, [&] { return host.imports == 1; }));
    ASSERT_TRUE(m.start_writing());
    ASSERT_TRUE(poll_until(m, [&] { return m.was_answered(0x16); }));
  }

  // The shortest time between an answer of the wrench to a language telegram and the host's next
  // language telegram, from the transcript.
  long long least_upload_pause_ms() const {
    long long least = -1, answered = -1;
    for (const wsim::TranscriptEntry &e : wsim::read_transcript(directory_ + "/transcript")) {
      if (!e.remark.empty() || e.bytes.size() < 3 || e.bytes[2] != 0x15)
        continue;
      if (e.direction == "W>H")
        answered = e.ms;
      else if (e.direction == "H>W" && answered >= 0 && (least < 0 || e.ms - answered < least))
        least = e.ms - answered;
    }
    return least;
  }

  // The read's language requests the wrench has had so far.
  unsigned language_asks() const {
    unsigned n = 0;
    for (const wsim::TranscriptEntry &e : wsim::read_transcript(directory_ + "/transcript"))
      n += e.direction == "H>W" && e.remark.empty() && e.bytes.size() > 7 && e.bytes[2] == 0x15 && e.bytes[7] == 0x02;
    return n;
  }
  // Later than the read waits before it asks again, sooner than it gives up.
  static constexpr unsigned read_asked_again_ms = 300;

  // Stops the wrench and returns what the host sent it.
  std::vector<Sent> host_telegrams() {
    simulator_->stop();
    std::vector<Sent> sent;
    for (const wsim::TranscriptEntry &e : wsim::read_transcript(directory_ + "/transcript")) {
      if (e.direction != "H>W" || !e.remark.empty() || e.bytes.size() < 8)
        continue;
      sent.push_back({e.bytes[2], std::vector<uint8_t>(e.bytes.begin() + 7, e.bytes.end() - 1)});
    }
    return sent;
  }

  const TempDir directory_temp_, work_temp_;
  const std::string directory_ = directory_temp_.path, work_ = work_temp_.path;
  std::string home_;
  std::unique_ptr<wsim::Simulator> simulator_;
};

TEST_F(LanguageUploadSim, BlockOf9556BytesGoesOutWhole_BeforeTheSave_Logged) {
  start();
  LanguageFakeHost host;
  host.built = language_block("EN", 9556);
  UploadMachine m(&host);
  ASSERT_NO_FATAL_FAILURE(save_after_reading(m, host));
  const wsim::WrenchState wrench = simulator_->state();
  const std::vector<Sent> sent = host_telegrams();

  // Start with the language byte, 159 datagrams of 60 bytes and one of 16, the end with the header.
  std::vector<const Sent *> font;
  for (const Sent &s : sent)
    if (s.command == 0x15 && !s.is_font(2))
      font.push_back(&s);
  ASSERT_EQ(font.size(), 162u);
  EXPECT_EQ(font.front()->args, (std::vector<uint8_t>{0x00, 3}));
  std::vector<uint8_t> data;
  for (size_t i = 1; i <= 160; ++i) {
    ASSERT_TRUE(font[i]->is_font(1));
    EXPECT_EQ(font[i]->args.size() - 1, i < 160 ? 60u : 16u) << "datagram " << i;
    data.insert(data.end(), font[i]->args.begin() + 1, font[i]->args.end());
  }
  EXPECT_EQ(data, host.built.data);
  std::vector<uint8_t> end{0x03};
  end.insert(end.end(), host.built.header.begin(), host.built.header.end());
  EXPECT_EQ(font.back()->args, end);
  EXPECT_EQ(after_upload(sent), "0f 14 16") << "the save goes on after the upload";

  // The wrench's reassembled copy.
  EXPECT_EQ(wrench.language_data, host.built.data);
  ASSERT_TRUE(wrench.language_header.has_value());
  EXPECT_EQ(*wrench.language_header, host.built.header);
  EXPECT_EQ(wrench.language, "EN");
  EXPECT_EQ(m.wrench_language, language_code("EN"));

  // Progress and buttons.
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(host.progress_languages, std::vector<std::string>{"English"});
  ASSERT_EQ(host.fractions.size(), 161u);
  EXPECT_EQ(host.fractions.front(), 0.0);
  EXPECT_DOUBLE_EQ(host.fractions[1], 60.0 / 9556);
  EXPECT_EQ(host.fractions.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(host.fractions.begin(), host.fractions.end()));
  std::vector<std::pair<std::string, bool>> writing;
  for (const auto &s : host.statuses)
    if (s.first.rfind("writing font and language data:", 0) == 0)
      writing.push_back(s);
  ASSERT_EQ(writing.size(), 160u);
  EXPECT_EQ(writing[0], std::make_pair(std::string("writing font and language data: 0%"), true));
  EXPECT_EQ(writing[80].first, "writing font and language data: 50%");  // 4860 of 9556
  EXPECT_EQ(writing.back().first, "writing font and language data: 100%");
  EXPECT_FALSE(CorvanStateMachine::upload_pending);

  // The transfer log.
  std::vector<std::string> log = lines_of(work_ + "/font_log_123456789");
  ASSERT_GE(log.size(), 7u);
  EXPECT_EQ(log[0], "  1 SENDING FONT DATAGRAM: tgmdatalen:60 langdata:9556 datasent:  0");
  EXPECT_EQ(log[1], "TGM header: 0xab 0x42 0x15 0x15 0xcd 0x5b 0x07 0x01");
  EXPECT_EQ(log[2], "\t" + hex_line(host.built.data.data(), 60));
  EXPECT_EQ(log[3], "\t" + hex_line(host.built.data.data(), 60)) << "the bytes the wrench echoed";
  EXPECT_EQ(log[4], "TGM header: 0x01 0x00 0x3c");
  EXPECT_EQ(log[5], "");
  EXPECT_EQ(log[6], "  2 SENDING FONT DATAGRAM: tgmdatalen:60 langdata:9556 datasent: 60");
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string &l) { return l.find("SENDING FONT DATAGRAM") != std::string::npos; }),
            160);
  EXPECT_NE(std::find(log.begin(), log.end(), "160 SENDING FONT DATAGRAM: tgmdatalen:16 langdata:9556 datasent:9540"),
            log.end());
  EXPECT_EQ(log.back(), " 0x15 0xcd 0x5b 0x07 0x03 0x00 0x08 0x00 0x20 0x45 0x4e 0x00 0x00")
      << "the end telegram's payload, nothing behind it";
}

enum class Write { none, save_when_idle, import_deletion, save_during_upload };

struct FlowCase {
  const char *name;
  bool pending;  // the new wrench wants the upload
  Write write;
  const char *chosen;
  bool builtin_flag;
  const char *after;  // what the host sends after the end telegram
};

void PrintTo(const FlowCase &c, std::ostream *os) { *os << c.name; }

class UploadFlow : public LanguageUploadSim, public testing::WithParamInterface<FlowCase> {};

TEST_P(UploadFlow, EndsWithTheWaitingWriteOrElseTheRestart) {
  const FlowCase &c = GetParam();
  wsim::WrenchState wrench;
  wrench.language = "FR";
  start(wrench);
  LanguageFakeHost host;
  host.chosen = language_code(c.chosen);
  host.builtin_flag = c.builtin_flag;
  host.built = language_block(c.chosen, 130);
  host.builtin = language_block("DE", 130);
  std::reverse(host.builtin.data.begin(), host.builtin.data.end());
  host.new_wrench_wants_upload = c.pending;
  UploadMachine m(&host);
  m.upload_pause = CorvanStateMachine::default_upload_pause;
  if (c.write == Write::import_deletion)
    host.on_import = [&](int n) {
      if (n == 1) {  // results stored: delete them on the wrench
        CorvanStateMachine::restart_after_write = false;
        ASSERT_TRUE(m.start_writing());
      }
    };
  ASSERT_TRUE(poll_until(m, [&] { return host.imports == 1; }));
  if (c.write == Write::save_when_idle) {
    ASSERT_TRUE(m.start_writing());
  }
  if (c.write == Write::save_during_upload) {
    ASSERT_TRUE(poll_until(m, [&] { return m.ctx.target_sub_state == CorvanStateMachine::SUBS_FONT_DATA; }));
    ASSERT_TRUE(m.start_writing());
  }
  ASSERT_TRUE(poll_until(m, [&] { return m.was_answered(0x16) || m.was_answered(0x7B); }));
  const wsim::WrenchState state = simulator_->state();
  const std::vector<Sent> sent = host_telegrams();

  EXPECT_EQ(count_font(sent, 0), 1) << "one upload";
  EXPECT_EQ(count_font(sent, 3), 1);
  EXPECT_EQ(after_upload(sent), c.after);
  const bool builtin = c.builtin_flag && std::string(c.chosen) == "DE";
  EXPECT_EQ(state.language_data, builtin ? host.builtin.data : host.built.data);
  EXPECT_EQ(state.language, c.chosen);
  EXPECT_FALSE(CorvanStateMachine::upload_pending);
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(host.writes_completed, c.write == Write::import_deletion ? 1 : 0);
  // The real wrench's pause: three read time-outs after each answer (the transcript counts whole ms).
  EXPECT_GE(least_upload_pause_ms(), 3 * UploadMachine::read_timeout_ms - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Flows, UploadFlow,
    // An upload on its own restarts the wrench: the connection's first restart, after an empty start.
    testing::Values(FlowCase{"on_its_own", true, Write::none, "EN", false, "0f 16"},
                    FlowCase{"on_its_own_builtin_german", true, Write::none, "DE", true, "0f 16"},
                    FlowCase{"before_a_save", false, Write::save_when_idle, "EN", false, "0f 14 16"},
                    FlowCase{"pending_with_the_deletion_write", true, Write::import_deletion, "EN", false, "0f 14 7b"},
                    FlowCase{"save_during_an_upload_on_its_own", true, Write::save_during_upload, "EN", false,
                             "0f 14 16"}),
    [](const testing::TestParamInfo<FlowCase> &info) { return std::string(info.param.name); });

struct LogCase {
  const char *name;
  bool log_writable;
  bool texts_built;
};

void PrintTo(const LogCase &c, std::ostream *os) { *os << c.name; }

class UploadLog : public LanguageUploadSim, public testing::WithParamInterface<LogCase> {};

// An unbuilt store (all 0xFF, as after a fill of the language lists) must never reach the wrench
// as texts, whether or not the log could be opened.
TEST_P(UploadLog, UnbuiltTextsAreRefusedWithOrWithoutTheLog) {
  const LogCase &c = GetParam();
  if (!c.log_writable) {
    ASSERT_EQ(rmdir(work_.c_str()), 0) << "the working directory is gone: no file can be made in it";
  }
  start();
  LanguageFakeHost host;
  host.built = language_block("EN", c.texts_built ? 1000 : 9556);
  if (!c.texts_built)
    std::fill(host.built.data.begin(), host.built.data.end(), 0xFF);
  UploadMachine m(&host);
  ASSERT_TRUE(poll_until(m, [&] { return host.imports == 1; }));
  ASSERT_TRUE(m.start_writing());
  if (c.texts_built) {
    ASSERT_TRUE(poll_until(m, [&] { return m.was_answered(0x16); }));
  } else {
    ASSERT_TRUE(poll_until(m, [&] { return host.errors.size() == (c.log_writable ? 1u : 2u); }));
    poll_for(m, nothing_follows_ms);  // nothing more may start
  }
  const wsim::WrenchState wrench = simulator_->state();
  const std::vector<Sent> sent = host_telegrams();

  // A whole upload may start over on a busy machine that answers late, opening its log again: the log's
  // box at each start. One cut short by its texts starts once.
  const int starts = count_font(sent, 0);
  if (c.texts_built) {
    EXPECT_GE(starts, 1);
  } else {
    EXPECT_EQ(starts, 1);
  }
  std::vector<std::string> errors;
  if (!c.log_writable)
    errors.insert(errors.end(), size_t(std::max(starts, 0)), log_failed);
  if (!c.texts_built)
    errors.push_back(data_corrupted + not_saved);
  EXPECT_EQ(host.errors, errors);
  if (c.texts_built) {
    EXPECT_EQ(wrench.language_data, host.built.data);
    EXPECT_EQ(after_upload(sent), "0f 14 16");
  } else {
    // The datagrams up to the first one that starts behind the texts (8220) went out, that one not.
    EXPECT_EQ(count_font(sent, 1), 137);
    EXPECT_EQ(count_font(sent, 3), 0);
    EXPECT_FALSE(wrench.language_header.has_value()) << "the wrench keeps its language block";
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const Sent &s) { return s.command == 0x0F; }), 0)
        << "the write that waited does not start";
    EXPECT_EQ(m.ctx.target_sub_state, CorvanStateMachine::SUBS_IDLE);
    EXPECT_FALSE(host.progress_visible);
  }
  if (c.log_writable) {
    std::vector<std::string> log = lines_of(work_ + "/font_log_123456789");
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string &l) { return l.find("SENDING FONT DATAGRAM") != std::string::npos; }),
              c.texts_built ? 17 : 138);
  }
}

INSTANTIATE_TEST_SUITE_P(Logs, UploadLog,
                         testing::Values(LogCase{"no_log", false, true}, LogCase{"unbuilt_with_log", true, false},
                                         LogCase{"unbuilt_without_log", false, false}),
                         [](const testing::TestParamInfo<LogCase> &info) { return std::string(info.param.name); });

class UploadLogAtOddNode : public LanguageUploadSim, public testing::WithParamInterface<OddKindRow> {};

// Whatever stands at the log's name that is no regular file is refused at once and left as it was:
// the box, then the upload whole without a log, as for a log that cannot be made.
TEST_P(UploadLogAtOddNode, IsRefusedAtOnceAndTheUploadGoesOnWithoutALog) {
  OddNode node(GetParam(), work_ + "/font_log_123456789");
  if (!node.placed) GTEST_SKIP() << "no device may be made here";
  start();
  LanguageFakeHost host;
  host.built = language_block("EN", 1000);
  UploadMachine m(&host);
  ASSERT_NO_FATAL_FAILURE(save_after_reading(m, host));
  const wsim::WrenchState wrench = simulator_->state();
  const std::vector<Sent> sent = host_telegrams();
  // The box at each start of the upload: a busy machine may answer late, and the upload starts over.
  EXPECT_GE(count_font(sent, 0), 1);
  EXPECT_EQ(host.errors, std::vector<std::string>(size_t(count_font(sent, 0)), log_failed));
  EXPECT_EQ(wrench.language_data, host.built.data);
  EXPECT_EQ(after_upload(sent), "0f 14 16");
  EXPECT_EQ(node.changed(), "");
}

INSTANTIATE_TEST_SUITE_P(Nodes, UploadLogAtOddNode, testing::ValuesIn(odd_kinds()), odd_kind_test_name);

struct RefusalCase {
  const char *name;
  const char *refused;  // the upload's request answered with 0xFE
  bool pending;
  const char *error;
};

void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.name; }

class UploadRefused : public LanguageUploadSim, public testing::WithParamInterface<RefusalCase> {};

TEST_P(UploadRefused, ErrorStatusEndsTheUploadAndWhatWaitedForIt) {
  const RefusalCase &c = GetParam();
  wsim::Knobs knobs;
  knobs.language_error = wsim::Selector::parse(c.refused);
  start({}, knobs);
  LanguageFakeHost host;
  host.built = language_block("EN", 130);  // the start, three datagrams, the end
  host.new_wrench_wants_upload = c.pending;
  UploadMachine m(&host);
  ASSERT_TRUE(poll_until(m, [&] { return host.imports == 1; }));
  if (!c.pending) {
    ASSERT_TRUE(m.start_writing());
  }
  ASSERT_TRUE(poll_until(m, [&] { return !host.errors.empty(); }));
  poll_for(m, nothing_follows_ms);  // no retry, no write
  const wsim::WrenchState wrench = simulator_->state();
  const std::vector<Sent> sent = host_telegrams();

  EXPECT_EQ(host.errors, std::vector<std::string>{c.error + (c.pending ? "" : not_saved)})
      << "a save that waited for the upload is said not to have happened";
  EXPECT_EQ(count_font(sent, 0), 1);
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const Sent &s) { return s.command == 0x0F || s.command == 0x16; }),
            0);
  EXPECT_EQ(m.ctx.target_sub_state, CorvanStateMachine::SUBS_IDLE);
  EXPECT_FALSE(CorvanStateMachine::upload_pending);
  EXPECT_FALSE(wrench.language_header.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, UploadRefused,
    testing::Values(RefusalCase{"start", upload_start, false, "Protokoll error:21:0"},
                    RefusalCase{"datagram", "15:01#2", false, "Protokoll error:21:1"},
                    RefusalCase{"end", "15:03#1", false, "Protokoll error:21:3"},
                    RefusalCase{"start_on_its_own", upload_start, true, "Protokoll error:21:0"}),
    [](const testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

// Answers later than a read time-out must not make the host send a datagram
// again: the wrench appends whatever comes, so a repeat or a skip would show in its copy.
TEST_F(LanguageUploadSim, LateAnswersNeitherRepeatNorSkipADatagram) {
  wsim::Knobs knobs;
  knobs.delay = wsim::Selector::parse("15:00,15:01,15:03");  // start, every datagram, end
  knobs.delay_ms = 30;
  start({}, knobs);
  LanguageFakeHost host;
  host.built = language_block("EN", 2000);
  UploadMachine m(&host);
  ASSERT_NO_FATAL_FAILURE(save_after_reading(m, host));
  const wsim::WrenchState wrench = simulator_->state();
  const std::vector<Sent> sent = host_telegrams();

  EXPECT_EQ(wrench.language_data, host.built.data);
  EXPECT_EQ(count_font(sent, 0), 1);
  EXPECT_EQ(count_font(sent, 1), 34);  // 33 x 60 + 20
  EXPECT_EQ(count_font(sent, 3), 1);
  EXPECT_EQ(after_upload(sent), "0f 14 16");
}

// A cable pulled in the middle of an upload ends it at once: the log holds every datagram that
// went out, and the upload is over, not left waiting for answers that cannot come.
TEST_F(LanguageUploadSim, UploadCutByTheLostWrenchEndsAndClosesItsLog) {
  wsim::Knobs knobs;
  knobs.vanish = wsim::Selector::parse("15:01#4");  // the 4th datagram
  knobs.vanish_ms = 5000;                           // away while the test looks
  start({}, knobs);
  LanguageFakeHost host;
  host.built = language_block("EN", 1000);
  UploadMachine m(&host);
  ASSERT_TRUE(poll_until(m, [&] { return host.imports == 1; }));
  ASSERT_TRUE(m.start_writing());
  ASSERT_TRUE(poll_until(m, [&] { return m.ctx.state != LSM_FIRMWARE; }, 20000));
  EXPECT_FALSE(m.language_upload.running);
  EXPECT_FALSE(m.language_upload.transfer_log);
  const std::vector<std::string> log = lines_of(work_ + "/font_log_123456789");
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string &l) { return l.find("SENDING FONT DATAGRAM") != std::string::npos; }),
            4);
}

enum class Disturbance { drop, bad_checksum, late, copy };

struct DisturbedCase {
  const char *name;
  Disturbance fault;
  unsigned datagram;  // the datagram whose answer is disturbed, from 1
  bool pending;       // offered to a new wrench; else before a save
  int copy_later_ms = answer_copy::same_write;  // when the copy comes
  unsigned baud = 0;
};

void PrintTo(const DisturbedCase &c, std::ostream *os) { *os << c.name; }

class UploadDisturbed : public LanguageUploadSim, public testing::WithParamInterface<DisturbedCase> {};

// The wrench appends every datagram it gets: an answer lost, garbled, late or doubled (its copy at
// any moment, also after the next datagram went out) must neither repeat nor skip one. The upload
// starts over, and the wrench ends up with the block byte for byte.
TEST_P(UploadDisturbed, TheWrenchEndsWithTheBlockByteForByte) {
  const DisturbedCase &c = GetParam();
  wsim::Knobs knobs;
  const std::string nth = "15:01#" + std::to_string(c.datagram);
  const wsim::Selector at = wsim::Selector::parse(nth);
  knobs.baud = c.baud;
  switch (c.fault) {
    case Disturbance::drop: knobs.drop = at; break;
    case Disturbance::bad_checksum: knobs.bad_checksum = at; break;
    case Disturbance::late:
      knobs.delay = at;
      knobs.delay_ms = 1500;  // beyond the longest wait for an answer
      break;
    case Disturbance::copy: answer_copy::set(knobs, nth, c.copy_later_ms); break;
  }
  start({}, knobs);
  LanguageFakeHost host;
  host.built = language_block("EN", 400);  // six datagrams of 60 bytes and one of 40
  host.new_wrench_wants_upload = c.pending;
  UploadMachine m(&host);
  m.upload_pause = CorvanStateMachine::default_upload_pause;  // a doubled answer comes within it
  ASSERT_TRUE(poll_until(m, [&] { return host.imports == 1; }));
  if (!c.pending) {
    ASSERT_TRUE(m.start_writing());
  }
  ASSERT_TRUE(poll_until(m, [&] { return m.was_answered(0x16); }));
  EXPECT_FALSE(m.transfer_running());
  const wsim::WrenchState wrench = simulator_->state();
  const std::vector<Sent> sent = host_telegrams();

  EXPECT_EQ(wrench.language_data, host.built.data);
  ASSERT_TRUE(wrench.language_header.has_value());
  EXPECT_EQ(*wrench.language_header, host.built.header);
  EXPECT_EQ(after_upload(sent), c.pending ? "0f 16" : "0f 14 16");
  EXPECT_TRUE(host.errors.empty());
  EXPECT_FALSE(CorvanStateMachine::upload_pending);
  EXPECT_EQ(m.wrench_language, language_code("EN"));
}

std::vector<DisturbedCase> disturbed_cases() {
  const struct {
    const char *name;
    Disturbance fault;
  } faults[] = {{"drop", Disturbance::drop},
                {"bad_checksum", Disturbance::bad_checksum},
                {"late", Disturbance::late},
                {"twice", Disturbance::copy}};
  const struct {
    const char *name;
    unsigned datagram;
  } places[] = {{"first", 1}, {"middle", 4}, {"last", 7}};
  static std::vector<std::string> names;
  std::vector<DisturbedCase> cases;
  for (bool pending : {false, true})
    for (const auto &f : faults)
      for (const auto &p : places) {
        names.push_back(std::string(f.name) + "_at_" + p.name + (pending ? "_offered_to_a_new_wrench" : "_before_a_save"));
        cases.push_back({nullptr, f.fault, p.datagram, pending});
      }
  for (unsigned baud : {0u, 57600u})
    for (int later_ms : answer_copy::moments)
      for (const auto &p : places) {
        if (baud == 0 && later_ms == answer_copy::same_write) continue;  // "twice" above
        std::string name = "copy_" + answer_copy::moment_name(later_ms) + "_at_" + p.name + (baud ? "_57600_baud" : "");
        for (char &ch : name)
          if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        names.push_back(name);
        cases.push_back({nullptr, Disturbance::copy, p.datagram, false, later_ms, baud});
      }
  for (size_t i = 0; i < cases.size(); ++i) cases[i].name = names[i].c_str();
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, UploadDisturbed, testing::ValuesIn(disturbed_cases()),
                         [](const testing::TestParamInfo<DisturbedCase> &info) { return std::string(info.param.name); });

struct EndedEarlyCase {
  const char *name;
  const char *refused;   // the upload's requests answered with the error status
  const char *dropped;   // the upload's requests never answered
  const char *vanish;    // the upload's request at which the wrench drops off the line
  bool pending;
  std::vector<std::string> errors;
  bool read_again = false;  // the user reads the wrench again before the cable is pulled
  bool read_asks_twice = false;  // the read's language request answered late, and so sent again
};

void PrintTo(const EndedEarlyCase &c, std::ostream *os) { *os << c.name; }

class UploadEndedEarly : public LanguageUploadSim, public testing::WithParamInterface<EndedEarlyCase> {};

// An upload refused, failing at every attempt or cut by the lost wrench is told, ends the transfer
// (nothing waits on it, and a later loss of the link cuts nothing), and is offered again when the
// wrench comes back, where it lands whole.
TEST_P(UploadEndedEarly, IsToldAndOfferedAgainAtTheNextConnection) {
  const EndedEarlyCase &c = GetParam();
  wsim::Knobs knobs;
  if (*c.refused) knobs.language_error = wsim::Selector::parse(c.refused);
  if (*c.dropped) knobs.drop = wsim::Selector::parse(c.dropped);
  if (*c.vanish) {
    knobs.vanish = wsim::Selector::parse(c.vanish);
    knobs.vanish_ms = 300;
  }
  if (c.read_asks_twice) {
    knobs.delay = wsim::Selector::parse("15:02#1");
    knobs.delay_ms = read_asked_again_ms;
  }
  start({}, knobs);
  LanguageFakeHost host;
  host.built = language_block("EN", 400);
  host.new_wrench_wants_upload = c.pending;
  UploadMachine m(&host);
  ASSERT_TRUE(poll_until(m, [&] { return host.imports == 1; }));
  if (c.read_asks_twice) {
    ASSERT_GE(language_asks(), 2u) << "the read's language request went out again";
  }
  if (!c.pending) {
    ASSERT_TRUE(m.start_writing());
  }
  const bool cut = *c.vanish != 0;
  if (cut) {
    ASSERT_TRUE(poll_until(m, [&] { return m.ctx.state != LSM_FIRMWARE; }));
  } else {
    ASSERT_TRUE(poll_until(m, [&] { return !host.errors.empty(); }));
    // Over: nothing runs, the host was told, and the wrench is free for the next request.
    EXPECT_FALSE(m.transfer_running());
    EXPECT_FALSE(m.language_upload.running);
    EXPECT_FALSE(host.progress_visible);
    ASSERT_FALSE(host.statuses.empty());
    EXPECT_EQ(host.statuses.back(), std::make_pair(std::string("idle"), false));
    EXPECT_FALSE(CorvanStateMachine::upload_pending) << "not tried again while the wrench stays";
    wsim::Knobs calm;
    calm.reboot = wsim::Reboot::Stay;
    simulator_->set_knobs(calm);
    if (c.read_again) {
      m.start_reading();
      ASSERT_TRUE(poll_until(m, [&] { return host.imports == 2; }));
      poll_for(m, nothing_follows_ms);
      EXPECT_FALSE(m.language_upload.running) << "not tried again by a read either";
    }
    simulator_->vanish(300);  // the cable pulled and put back
  }
  ASSERT_TRUE(poll_until(m, [&] { return m.was_answered(0x16); }));
  EXPECT_FALSE(m.transfer_running());
  const wsim::WrenchState wrench = simulator_->state();
  const std::vector<Sent> sent = host_telegrams();

  EXPECT_EQ(host.errors, c.errors);
  EXPECT_EQ(std::count(host.losses.begin(), host.losses.end(), true), cut ? 1 : 0)
      << "a lost transfer is told once, and only when one ran";
  EXPECT_EQ(wrench.language_data, host.built.data);
  ASSERT_TRUE(wrench.language_header.has_value());
  EXPECT_EQ(*wrench.language_header, host.built.header);
  EXPECT_EQ(count_font(sent, 3), 1);
  EXPECT_EQ(after_upload(sent), "0f 16") << "the upload offered again goes on its own";
  EXPECT_FALSE(CorvanStateMachine::upload_pending);
}

const char *const upload_failed =
    "The language upload failed. It is offered again when the wrench is connected next.";

INSTANTIATE_TEST_SUITE_P(
    Ends, UploadEndedEarly,
    testing::Values(
        EndedEarlyCase{"refused_datagram_offered_to_a_new_wrench", "15:01#3", "", "", true, {"Protokoll error:21:1"}},
        EndedEarlyCase{"refused_datagram_before_a_save", "15:01#3", "", "", false,
                       {"Protokoll error:21:1" + not_saved}},
        EndedEarlyCase{"refused_start_before_a_save", upload_start, "", "", false, {"Protokoll error:21:0" + not_saved}},
        EndedEarlyCase{"unanswered_at_every_attempt", "", "15:01#2-", "", true, {upload_failed}},
        EndedEarlyCase{"refused_datagram_then_read_again", "15:01#3", "", "", true, {"Protokoll error:21:1"}, true},
        EndedEarlyCase{"unanswered_at_every_attempt_then_read_again", "", "15:01#2-", "", true, {upload_failed}, true},
        EndedEarlyCase{"refused_before_a_save_then_read_again", "15:01#3", "", "", false,
                       {"Protokoll error:21:1" + not_saved}, true},
        EndedEarlyCase{"cut_at_the_start_offered_to_a_new_wrench", "", "", upload_start, true, {}},
        EndedEarlyCase{"cut_at_the_first_datagram_offered_to_a_new_wrench", "", "", "15:01#1", true, {}},
        EndedEarlyCase{"cut_at_the_start_before_a_save", "", "", upload_start, false, {}},
        EndedEarlyCase{"cut_at_the_first_datagram_before_a_save", "", "", "15:01#1", false, {}},
        EndedEarlyCase{"cut_at_the_start_after_the_read_asked_its_language_twice", "", "", upload_start, false, {},
                       false, true}),
    [](const testing::TestParamInfo<EndedEarlyCase> &info) { return std::string(info.param.name); });

struct OtherWrenchCase {
  const char *name;
  UsageMode mode;
  bool terminal;
};

void PrintTo(const OtherWrenchCase &c, std::ostream *os) { *os << c.name; }

class UploadOfferedAgain : public LanguageUploadSim, public testing::WithParamInterface<OtherWrenchCase> {};

// The upload offered again belongs to the wrench it failed on: another wrench plugged in next gets
// none of it, whether its connection reads it or goes to idle at once.
TEST_P(UploadOfferedAgain, NeverToAnotherWrench) {
  const OtherWrenchCase &c = GetParam();
  wsim::Knobs knobs;
  knobs.language_error = wsim::Selector::parse("15:01#3");  // the third datagram
  start({}, knobs);
  LanguageFakeHost host;
  host.built = language_block("EN", 400);
  host.new_wrench_wants_upload = true;
  UploadMachine m(&host);
  ASSERT_TRUE(poll_until(m, [&] { return !host.errors.empty(); }));
  ASSERT_EQ(m.language_upload.retry_serial, 123456789u);

  host.mode = c.mode;
  host.terminal = c.terminal;
  simulator_->stop();
  wsim::WrenchState other;
  other.id.serial = 987654321;
  start(other);
  ASSERT_TRUE(poll_until(m, [&] { return m.ctx.state == LSM_FIRMWARE && lsm_serial(&m.ctx) == 987654321; }));
  if (c.mode != UsageMode::easy) {
    ASSERT_TRUE(poll_until(m, [&] { return host.imports == 2; }));
  }
  poll_for(m, 2 * nothing_follows_ms);
  const wsim::WrenchState wrench = simulator_->state();

  EXPECT_EQ(wrench.language_byte, 0) << "no upload started";
  EXPECT_TRUE(wrench.language_data.empty());
  EXPECT_FALSE(wrench.language_header.has_value());
  EXPECT_FALSE(m.language_upload.running);
  EXPECT_FALSE(CorvanStateMachine::upload_pending);
  EXPECT_EQ(m.language_upload.retry_serial, 0u) << "the first wrench's offer went with it";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UploadOfferedAgain,
    testing::Values(OtherWrenchCase{"read_at_its_connection", UsageMode::standard, true},
                    OtherWrenchCase{"easy_mode_without_a_terminal", UsageMode::easy, false}),
    [](const testing::TestParamInfo<OtherWrenchCase> &info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The language upload before a save, on a line that keeps sending from the second datagram on, or
// whose every datagram answer comes more than once (its copy after the next datagram, doubled, thrice),
// at full speed and at the wrench's 57600 baud. The upload ends whole or with its box within the
// link's give-up time, judged in the program's own time (the time it spent stepping the link); the
// wrench holds the whole block or none of the upload's data is taken for it, and no save goes out
// after a failed upload.
struct UploadLineCase {
  const char *name;
  wsim::Bytes chatter;  // every millisecond, without end
  const char *twice, *thrice, *late_copy;
  unsigned baud;
};

void PrintTo(const UploadLineCase &c, std::ostream *os) { *os << c.name; }

class UploadOnABusyLine : public LanguageUploadSim, public testing::WithParamInterface<UploadLineCase> {};

TEST_P(UploadOnABusyLine, EndsWholeOrWithItsBoxWithinTheGiveUpTime) {
  const UploadLineCase &c = GetParam();
  wsim::Knobs knobs;
  knobs.baud = c.baud;
  if (!c.chatter.empty()) {
    knobs.chatter = c.chatter;
    knobs.chatter_every_ms = 1;
    knobs.chatter_from = wsim::Selector::parse("15:01#2");
  }
  if (*c.twice) knobs.twice = wsim::Selector::parse(c.twice);
  if (*c.thrice) knobs.thrice = wsim::Selector::parse(c.thrice);
  if (*c.late_copy) knobs.late_copy = wsim::Selector::parse(c.late_copy);
  start({}, knobs);
  LanguageFakeHost host;
  host.built = language_block("EN", 400);
  UploadMachine m(&host);
  corvan_test::ProgramTime &t = corvan_test::program_time();
  // Steps the link as the idle handler does, in the program's time, until done() holds.
  const auto step_until = [&](const std::function<bool()> &done, uint32_t within_ms) {
    const uint32_t start = ms_ticks();
    while (!done() && ms_ticks() - start < within_ms) corvan_test::timed_step(t, m.ctx);
    return done();
  };
  ASSERT_TRUE(step_until([&] { return host.imports == 1; }, 60000));
  ASSERT_TRUE(m.start_writing());
  const uint64_t began = t.now();
  const auto over = [&] { return !host.errors.empty() || m.was_answered(0x16); };
  EXPECT_TRUE(step_until(over, 60000)) << "neither the save's restart nor a box";
  // The longest the upload waits without a request: for a late answer, after the longest grace.
  const uint64_t give_up_ms = UploadMachine::late_answer_ms + 2 * AnswerPacing::max_grace_ms;
  EXPECT_LE(t.longest_silence(began, t.now()), give_up_ms) << "the program's longest stretch without a request";
  const wsim::WrenchState wrench = simulator_->state();
  const std::vector<Sent> sent = host_telegrams();
  if (host.errors.empty()) {
    EXPECT_EQ(wrench.language_data, host.built.data);
    EXPECT_EQ(after_upload(sent), "0f 14 16");
  } else {
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].rfind("The language upload failed.", 0), 0u) << host.errors[0];
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const Sent &s) { return s.command == 0x14; }), 0)
        << "no save after a failed upload";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UploadOnABusyLine,
    testing::Values(UploadLineCase{"noise_every_ms_57600_baud", {0x55}, "", "", "", 57600},
                    UploadLineCase{"another_commands_answer_every_ms_full_speed", corvan_test::wrench_telegram(0xC3, {0xFF}), "", "",
                                   "", 0},
                    UploadLineCase{"a_datagrams_answer_every_ms_57600_baud", corvan_test::wrench_telegram(0x15, {0x01, 0x3C}), "",
                                   "", "", 57600},
                    UploadLineCase{"every_datagram_answer_copied_late_full_speed", {}, "", "", "15:01", 0},
                    UploadLineCase{"every_datagram_answer_copied_late_57600_baud", {}, "", "", "15:01", 57600},
                    UploadLineCase{"every_datagram_answer_twice_full_speed", {}, "15:01", "", "", 0},
                    UploadLineCase{"every_datagram_answer_twice_57600_baud", {}, "15:01", "", "", 57600},
                    UploadLineCase{"every_datagram_answer_thrice_full_speed", {}, "", "15:01", "", 0},
                    UploadLineCase{"every_datagram_answer_thrice_57600_baud", {}, "", "15:01", "", 57600}),
    [](const testing::TestParamInfo<UploadLineCase> &info) { return std::string(info.param.name); });

}  // namespace
