#ifndef NORVANE_TESTS_OFFICE_ORACLE_H
#define NORVANE_TESTS_OFFICE_ORACLE_H

// Outside witnesses of the files the program writes: LibreOffice converting a file to UTF-8 CSV, and
// Python's csv module reading a CSV file (NORVANE_PYTHON, Debian's python3, from the build).
// scripts/setup installs libreoffice-calc-nogui.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace office_oracle {

// A path as one shell word.
inline std::string quoted(const std::string &s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// What the command prints on standard output; a failing command fails the test.
inline std::string output_of(const std::string &command) {
  std::string out;
  FILE *p = popen(command.c_str(), "r");
  EXPECT_NE(p, nullptr) << command;
  if (!p) return out;
  char buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(p), 0) << command << "\n" << out;
  return out;
}


// Holds a profile for one soffice run: the suite and the whole-program run of the same test can
// convert at the same moment, and a second soffice on a profile in use hands its files to the first
// instead of converting them. The lock goes with the file descriptor.
class ProfileUse {
 public:
  explicit ProfileUse(const std::string &profile)
      : fd_(open((profile + ".use").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    EXPECT_GE(fd_, 0) << profile;
    if (fd_ >= 0) {
      EXPECT_EQ(flock(fd_, LOCK_EX), 0) << profile;
    }
  }
  ~ProfileUse() {
    if (fd_ >= 0) close(fd_);
  }
  ProfileUse(const ProfileUse &) = delete;
  ProfileUse &operator=(const ProfileUse &) = delete;

 private:
  int fd_;
};

// LibreOffice's user profile for the running test, kept in the build folder, one per test (see
// ProfileUse). Without a build folder, in `folder`.
inline std::string libreoffice_profile_path(const std::string &folder) {
  const char *build = std::getenv("NORVANE_BINARY_DIR");
  if (!build || !*build) return folder + "/lo-profile";
  const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-a-test";
  for (char &c : name)
    if (c == '/') c = '_';
  return std::string(build) + "/lo-profiles/" + name;
}

// Readies the profile; called holding its ProfileUse. A new profile is told the version that last ran
// in it: else every start counts as the first after an upgrade and runs LibreOffice's graphics
// self-test, seconds of CPU.
inline void prepare_libreoffice_profile(const std::string &profile) {
  // A run killed midway leaves LibreOffice's lock behind; no other run uses the profile now.
  std::error_code ignored;
  std::filesystem::remove(profile + "/.lock", ignored);
  const std::string settings = profile + "/user/registrymodifications.xcu";
  if (!std::filesystem::exists(settings)) {
    std::string version = output_of("soffice --version");  // "LibreOffice 7.4.7.2 40(Build:2)"
    version = version.substr(std::min(version.find(' ') + 1, version.size()));
    const std::string::size_type minor = version.find('.');
    version = version.substr(0, minor == std::string::npos ? 0 : version.find('.', minor + 1));
    EXPECT_FALSE(version.empty()) << "no version from soffice --version";
    std::filesystem::create_directories(profile + "/user");
    std::ofstream(settings) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                               "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                               "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
                               "oor:op=\"fuse\"><value>"
                            << version << "</value></prop></item>\n</oor:items>\n";
  }
}

// LibreOffice's CSV of each file (";" between fields, UTF-8, raw values, en-US), in order; one run
// converts them all. A CSV file is read with `import_filter` (the options of --infilter), any other
// with an empty one. soffice exits 0 even when it could not load a file: its output decides.
inline std::vector<std::string> libreoffice_csv(const std::string &folder, const std::vector<std::string> &files,
                                                const std::string &import_filter) {
  const std::string out = folder + "/csv";
  const std::string profile = libreoffice_profile_path(folder);
  std::filesystem::create_directories(profile);
  const ProfileUse use(profile);
  prepare_libreoffice_profile(profile);
  std::string command = "HOME=" + quoted(folder) + " soffice --headless --norestore " +
                        quoted("-env:UserInstallation=file://" + profile) +
                        (import_filter.empty() ? "" : " --infilter=" + quoted(import_filter)) + " --convert-to " +
                        quoted("csv:Text - txt - csv (StarCalc):59,34,76,1,,1033,false,true,false") + " --outdir " +
                        quoted(out);
  for (const std::string &f : files) command += " " + quoted(f);
  output_of(command + " 2>&1");
  std::vector<std::string> csv;
  for (const std::string &f : files) {
    const std::string name = out + "/" + std::filesystem::path(f).stem().string() + ".csv";
    std::ifstream in(name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "LibreOffice made no " << name;
    csv.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return csv;
}

// The rows of a CSV file as Python's csv module reads them with ";" between fields, from a file in
// `encoding`: each field followed by "|", each row by a line feed, the empty fields at a row's end
// left out (LibreOffice writes every row as wide as the widest).
inline std::string python_csv_rows(const std::string &path, const std::string &encoding) {
  const std::string script = "import csv, sys\n"
                             "sys.stdout.reconfigure(encoding=\"utf-8\", newline=\"\")\n"
                             "rows = csv.reader(open(sys.argv[1], newline=\"\", encoding=sys.argv[2]), delimiter=\";\")\n"
                             "for row in rows:\n"
                             "    while row and not row[-1]: row.pop()\n"
                             "    sys.stdout.write(\"\".join(f + \"|\" for f in row) + \"\\n\")\n";
  return output_of(std::string(NORVANE_PYTHON) + " -c " + quoted(script) + " " + quoted(path) + " " +
                   quoted(encoding));
}

}  // namespace office_oracle

#endif
