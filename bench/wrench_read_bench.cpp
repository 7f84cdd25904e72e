// Reading a wrench memory of about 32 KB from the simulated wrench. Paced like the real line in both
// directions (57600 baud, 10 bits a byte: the host's requests take their time too) the read should
// take at most 1.10 times the wire time of every byte that crossed the line: the link, not the
// program, sets the pace. Unpaced, the figure of interest is the host's own CPU time per telegram.

#include "devicelink/CorvanStateMachine.h"
#include "tests/devicelink/quiet_host.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ImportCountingHost : QuietHost {
  int imports = 0;
  void import_device_data() override { ++imports; }
};

// Counts the memory telegrams both ways and when the first memory request went out.
struct CountingConversation : CorvanStateMachine {
  using CorvanStateMachine::CorvanStateMachine;
  std::size_t telegrams = 0, wire_bytes = 0;
  std::chrono::steady_clock::time_point first_request;
  bool send_next() override {
    if (ctx.state == LSM_FIRMWARE && ctx.target_sub_state == SUBS_READ_DATA) {
      if (telegrams == 0) first_request = std::chrono::steady_clock::now();
      ++telegrams;
      wire_bytes += 10;  // AB 07 12, serial, address, checksum
    }
    return CorvanStateMachine::send_next();
  }
  bool telegram_received() override {
    if (link->rx.bytes[TGM_START] == TGM_START_WRENCH && link->rx.bytes[TGM_CMD] == 0x12) {
      ++telegrams;
      wire_bytes += link->rx.bytes[TGM_LEN] + 3u;
    }
    return CorvanStateMachine::telegram_received();
  }
};

std::string simulator_program() {
  if (const char *env = getenv("WRENCH_SIM")) return env;
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "wrench-sim";
  std::string dir(self, std::size_t(n));
  dir = dir.substr(0, dir.rfind('/'));  // <build>/bench
  return dir.substr(0, dir.rfind('/')) + "/tools/wrench-sim/wrench-sim";
}

// A wrench with 8 fasteners, 4 sequences and 3150 results: about 32 KB of memory.
std::string write_description(const std::string &dir) {
  std::string path = dir + "/wrench.wsim";
  std::ofstream out(path);
  out << "[device]\ntype = 21\nrange = 20000\nnominal = 200000\n[image]\ntime_base = 1700000000\n";
  for (int i = 0; i < 8; ++i)
    out << "[fastener]\nname = M" << 6 + i << " bench fastener\ntarget = " << 20000 + 5000 * i << "\nmode = 2\n";
  for (int i = 0; i < 4; ++i) out << "[sequence]\nname = bench sequence " << i << "\nsteps = 0 1 2 3 4 5 6 7\n";
  for (int i = 0; i < 3150; ++i)
    out << "[result]\nsequence = " << i % 4 << "\nfastener = " << i % 8 << "\noffset = " << 60 * i
        << "\ntorque = " << 20000 + i << "\nangle = " << i % 900 << "\n";
  return path;
}

class ChildWrench {
public:
  ChildWrench(const std::string &description, unsigned baud) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    std::string program = simulator_program();
    std::string baud_text = std::to_string(baud);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      if (baud)
        execl(program.c_str(), program.c_str(), "--baud", baud_text.c_str(), description.c_str(), (char *)nullptr);
      else
        execl(program.c_str(), program.c_str(), description.c_str(), (char *)nullptr);
      _exit(127);
    }
    close(out[1]);
    FILE *f = fdopen(out[0], "r");
    char line[4096] = {};
    if (!f || !fgets(line, sizeof line, f)) throw std::runtime_error("no simulator at " + program);
    path_ = line;
    path_.erase(path_.find_last_not_of("\r\n") + 1);
    out_ = f;
  }
  ~ChildWrench() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    if (out_) fclose(out_);
  }
  const std::string &path() const { return path_; }

private:
  pid_t pid_ = -1;
  FILE *out_ = nullptr;
  std::string path_;
};

void read_wrench(benchmark::State &state, unsigned baud) {
  char tmpl[] = "/tmp/wrench-read-bench-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  ChildWrench wrench(write_description(dir), baud);
  setenv("LS_IMPL", "serial", 1);
  setenv("LS_COM0", wrench.path().c_str(), 1);
  ImportCountingHost host;
  CountingConversation c(&host);
  // The first connection's read; the pauses of the idle handler are not part of the figure.
  while (host.imports == 0) lsm_poll(&c.ctx);

  double seconds = 0, wire_seconds = 0, cpu_seconds = 0;
  std::size_t telegrams = 0, image = 0;
  for (auto _ : state) {
    c.telegrams = c.wire_bytes = 0;
    int imports = host.imports;
    timespec cpu0, cpu1;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
    c.start_reading();
    while (host.imports == imports) lsm_poll(&c.ctx);
    auto end = std::chrono::steady_clock::now();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
    double read = std::chrono::duration<double>(end - c.first_request).count();
    state.SetIterationTime(read);
    seconds += read;
    wire_seconds += c.wire_bytes * 10.0 / 57600.0;
    cpu_seconds += (cpu1.tv_sec - cpu0.tv_sec) + (cpu1.tv_nsec - cpu0.tv_nsec) * 1e-9;
    telegrams += c.telegrams;
    image = c.read_address;
  }
  state.counters["image_bytes"] = double(image);
  state.counters["telegrams"] = double(telegrams) / double(state.iterations());
  state.counters["time_per_wire_time"] = seconds / wire_seconds;
  state.counters["cpu_us_per_telegram"] = cpu_seconds * 1e6 / double(telegrams);
  std::system(("rm -rf '" + dir + "'").c_str());
}

void BM_ReadWrenchPaced(benchmark::State &state) { read_wrench(state, 57600); }
void BM_ReadWrenchUnpaced(benchmark::State &state) { read_wrench(state, 0); }

BENCHMARK(BM_ReadWrenchPaced)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadWrenchUnpaced)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
