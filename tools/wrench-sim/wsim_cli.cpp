/*
 * Turns the argument list into a CommandLine. It handles flags, options with a value given as
 * "--opt=value" or "--opt value", at most one plain description path, and --knobs files whose
 * words are spliced into the list and parsed like the rest. Each value option is a lambda in a
 * table keyed by the option's name, and it writes into cl.options or its knobs. Numbers,
 * selectors, hex and named choices are checked there, and any fault becomes a CliError that names
 * the option. help_text returns the usage text followed by the description format's help.
 */
#include "wsim_cli.h"

#include "wsim_description.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>

namespace wsim {

namespace {

// strtoul with base 0 accepts decimal, "0x" hex and leading-zero octal, so "0x10" is 16 and "010"
// is 8. The checks refuse an empty value, trailing characters, a leading '-' (which strtoul would
// wrap to a huge number) and anything above max. Example: "--delay-ms 600001" gives "is not a
// number in 0..600000".
unsigned parse_unsigned(const std::string &opt, const std::string &v, unsigned max) {
  char *end = nullptr;
  unsigned long n = std::strtoul(v.c_str(), &end, 0);
  if (v.empty() || *end || v[0] == '-' || n > max)
    throw CliError(opt + ": \"" + v + "\" is not a number in 0.." + std::to_string(max));
  return unsigned(n);
}

// Turns Selector::parse's invalid_argument into a CliError prefixed with the option's name.
Selector parse_selector(const std::string &opt, const std::string &v) {
  try {
    return Selector::parse(v);
  } catch (const std::invalid_argument &e) {
    throw CliError(opt + ": " + e.what());
  }
}

// One of the named choices; the error lists them all.
template <typename T>
T pick(const std::string &opt, const std::string &v, std::initializer_list<std::pair<const char *, T>> choices) {
  // The first choice whose name equals v wins. names collects every name while scanning, joined by
  // ", " and a final " or ". Example: for --reboot with "x", the separators go none, ", ", " or ",
  // giving "--reboot: vanish, silent or stay".
  std::string names;
  size_t i = 0;
  for (const auto &c : choices) {
    if (v == c.first)
      return c.second;
    if (i)
      names += i + 1 == choices.size() ? " or " : ", ";
    names += c.first;
    ++i;
  }
  throw CliError(opt + ": " + names);
}

// Everything from '#' to the end of a line is dropped, and the rest is split at whitespace. There
// is no quoting, so a value in a knob file cannot hold blanks. "--opt=value" words work as on the
// command line.
void read_knob_file(const std::string &path, std::vector<std::string> &out) {
  std::ifstream in(path);
  if (!in)
    throw CliError("--knobs: cannot read " + path);
  std::string line;
  while (std::getline(in, line)) {
    size_t hash = line.find('#');
    if (hash != std::string::npos)
      line.erase(hash);
    std::istringstream words(line);
    std::string w;
    while (words >> w)
      out.push_back(w);
  }
}

} // namespace

// Everything starts at the defaults of CommandLine, Options and Knobs. A later occurrence of an
// option overwrites an earlier one, except --answer-raw, which appends.
CommandLine parse_command_line(const std::vector<std::string> &input) {
  CommandLine cl;
  Options &o = cl.options;
  Knobs &k = o.knobs;
  using Setter = std::function<void(const std::string &opt, const std::string &value)>;
  // The options that take a value. Each lambda gets the option's name so that its error message
  // can name it.
  const std::map<std::string, Setter> with_value{
      {"--description", [&](auto &, auto &v) { cl.description = v; }},
      {"--link", [&](auto &, auto &v) { o.link_path = v; }},
      {"--transcript", [&](auto &, auto &v) { o.transcript_path = v; }},
      {"--dump", [&](auto &, auto &v) { o.dump_path = v; }},
      {"--dump-image", [&](auto &, auto &v) { o.dump_image_path = v; }},
      {"--dump-language", [&](auto &, auto &v) { o.dump_language_path = v; }},
      {"--noise", [&](auto &opt, auto &v) { k.noise = parse_selector(opt, v); }},
      {"--bad-checksum", [&](auto &opt, auto &v) { k.bad_checksum = parse_selector(opt, v); }},
      {"--split", [&](auto &opt, auto &v) { k.split = parse_selector(opt, v); }},
      {"--split-pause", [&](auto &opt, auto &v) { k.split_pause_ms = parse_unsigned(opt, v, 600000); }},
      {"--delay", [&](auto &opt, auto &v) { k.delay = parse_selector(opt, v); }},
      {"--delay-ms", [&](auto &opt, auto &v) { k.delay_ms = parse_unsigned(opt, v, 600000); }},
      {"--drop", [&](auto &opt, auto &v) { k.drop = parse_selector(opt, v); }},
      {"--twice", [&](auto &opt, auto &v) { k.twice = parse_selector(opt, v); }},
      {"--thrice", [&](auto &opt, auto &v) { k.thrice = parse_selector(opt, v); }},
      {"--late-copy", [&](auto &opt, auto &v) { k.late_copy = parse_selector(opt, v); }},
      {"--repeat-header", [&](auto &opt, auto &v) { k.repeat_header = parse_selector(opt, v); }},
      {"--vanish", [&](auto &opt, auto &v) { k.vanish = parse_selector(opt, v); }},
      {"--vanish-ms", [&](auto &opt, auto &v) { k.vanish_ms = parse_unsigned(opt, v, 600000); }},
      {"--write-status", [&](auto &opt, auto &v) { k.write_status = parse_selector(opt, v); }},
      {"--write-status-value",
       [&](auto &opt, auto &v) { k.write_status_value = uint8_t(parse_unsigned(opt, v, 255)); }},
      {"--language-error", [&](auto &opt, auto &v) { k.language_error = parse_selector(opt, v); }},
      {"--answer-raw",
       [&](auto &opt, auto &v) {
         // The value is split at its first '='. The selector part goes through parse_selector and
         // the rest through from_hex. Each occurrence appends one RawAnswer, which keeps the order
         // the help's "first that matches wins" relies on.
         size_t eq = v.find('=');
         if (eq == std::string::npos)
           throw CliError(opt + ": SEL=HEX expected");
         RawAnswer a;
         a.which = parse_selector(opt, v.substr(0, eq));
         try {
           a.bytes = from_hex(v.substr(eq + 1));
         } catch (const std::invalid_argument &e) {
           throw CliError(opt + ": " + e.what());
         }
         k.raw_answers.push_back(a);
       }},
      {"--chatter",
       [&](auto &opt, auto &v) {
         try {
           k.chatter = from_hex(v);
         } catch (const std::invalid_argument &e) {
           throw CliError(opt + ": " + e.what());
         }
         // A value that is only blanks or commas parses to no bytes and is refused here.
         if (k.chatter.empty())
           throw CliError(opt + ": no bytes");
       }},
      {"--chatter-kind",
       [&](auto &opt, auto &v) {
         // Only the exact names are accepted. Each maps to a ChatterKind, and any other word lists
         // the three.
         k.chatter_kind = pick<ChatterKind>(opt, v,
                                            {{"bytes", ChatterKind::Bytes},
                                             {"every-command", ChatterKind::EveryCommand},
                                             {"random", ChatterKind::RandomBytes}});
       }},
      {"--chatter-seed", [&](auto &opt, auto &v) { k.chatter_seed = parse_unsigned(opt, v, ~0u); }},
      {"--chatter-every",
       [&](auto &opt, auto &v) {
         // Zero passes parse_unsigned's range and is refused separately.
         k.chatter_every_ms = parse_unsigned(opt, v, 600000);
         if (k.chatter_every_ms == 0)
           throw CliError(opt + ": at least 1");
       }},
      {"--chatter-from", [&](auto &opt, auto &v) { k.chatter_from = parse_selector(opt, v); }},
      {"--chatter-for", [&](auto &opt, auto &v) { k.chatter_for_ms = parse_unsigned(opt, v, 86400000); }},
      {"--short-messages", [&](auto &opt, auto &v) { k.short_messages = int(parse_unsigned(opt, v, 64)); }},
      {"--baud", [&](auto &opt, auto &v) { k.baud = parse_unsigned(opt, v, 100000000); }},
      {"--reboot-ms", [&](auto &opt, auto &v) { k.reboot_ms = parse_unsigned(opt, v, 600000); }},
      {"--read-size",
       [&](auto &opt, auto &v) {
         // The choices are matched as text, so "71" is accepted but "0x47" is not.
         k.read_size = pick<ReadSize>(
             opt, v, {{"71", ReadSize::Max71}, {"62", ReadSize::Max62}, {"one", ReadSize::OneChunk}});
       }},
      {"--reboot",
       [&](auto &opt, auto &v) {
         // Same pattern as --read-size. An unknown word gets "vanish, silent or stay" back.
         k.reboot =
             pick<Reboot>(opt, v, {{"vanish", Reboot::Vanish}, {"silent", Reboot::Silent}, {"stay", Reboot::Stay}});
       }},
  };
  // The argument list is copied because --knobs inserts words into the list being walked.
  // args.size() is read afresh each time round the loop, so the inserted words are reached.
  std::vector<std::string> args = input;
  const unsigned kMaxKnobFiles = 64;
  unsigned knob_files = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i], value;
    bool has_value = false;
    size_t eq = arg.find('=');
    // Only an argument beginning with "--" is split at its first '='. A plain argument holding '='
    // stays whole and becomes a description path.
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      has_value = true;
    }
    if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--echo") {
      k.echo = true;
    } else if (arg == "--bootloader") {
      cl.bootloader = true;
    } else if (arg == "--knobs") {
      // The file comes from "=value" or, failing that, from the next argument.
      if (!has_value && i + 1 >= args.size())
        throw CliError("--knobs needs a file");
      // A file that names itself (or a ring of them) would never end.
      if (++knob_files > kMaxKnobFiles)
        throw CliError("--knobs: more than " + std::to_string(kMaxKnobFiles) + " files, does one name itself?");
      std::vector<std::string> more;
      read_knob_file(has_value ? value : args[++i], more);
      // The file's words go right after the --knobs argument and are parsed next, before the
      // arguments that follow it, so a later argument can override them. Example: "--knobs f
      // --delay-ms 5" with f holding "--delay-ms 9" ends with 5.
      args.insert(args.begin() + long(i) + 1, more.begin(), more.end());
    } else if (auto it = with_value.find(arg); it != with_value.end()) {
      if (!has_value) {
        if (i + 1 >= args.size())
          throw CliError(arg + " needs a value");
        // The next argument is taken as the value even when it starts with "--", so "--link
        // --echo" sets the link path to "--echo".
        value = args[++i];
      }
      it->second(arg, value);
    } else if (arg.rfind("-", 0) == 0) {
      throw CliError("unknown option " + arg + " (see --help)");
    } else if (cl.description.empty()) {
      cl.description = arg;
    } else {
      throw CliError("more than one description file: " + arg);
    }
  }
  return cl;
}

// Fixed usage text for the options, with the description file's own help appended at the end.
std::string help_text() {
  std::string s = R"(Usage: wrench-sim [OPTIONS] [DESCRIPTION]

Plays a KESTRO Q87 / VARNHOLTEK Q87 torque wrench behind a pseudo-terminal, for tests of the
program's device conversation. The first line on standard output is the path of the terminal's
slave; after the wrench vanished and came back, its new path is printed on a line of its own.
Connect the program with LS_IMPL=serial LS_COM0=<path> (use --link for a path that stays the same).
SIGTERM or SIGINT end it (and write the dumps); SIGUSR1 pulls the cable (see --vanish-ms).

Files:
  --description FILE  the wrench's state (also as the one plain argument); without it a KESTRO
                      Q87, 200 N·m, serial 123456789, language DE, empty memory apart from the
                      settings and the direct preset.
  --link PATH         publish the slave as this symbolic link, re-pointed when the terminal is
                      made anew (an existing file that is not a link is refused).
  --transcript FILE   every telegram both ways: "<seconds> H>W|W>H <hex>", notes as "--" lines;
                      "-" writes to standard error.
  --dump FILE         the state at the end, in the description format.
  --dump-image FILE   the memory image at the end, raw bytes.
  --dump-language FILE  the data of the last language upload, raw bytes.
  --knobs FILE        more options from a file, blank-separated, '#' comments.

Behaviour:
  --read-size 71|62|one  memory answers hold whole chunks, counted from the address asked for,
                      up to 71 bytes (default), 62 bytes, or one chunk each; a chunk that can
                      never fit, or that runs past the end of the image, is sent cut off.
  --reboot vanish|silent|stay  after the restart command (0x16) the wrench drops off the line
                      and comes back (default), stays connected but answers nothing, or goes on
                      answering at once.
  --reboot-ms MS      how long vanish or silent lasts (default 1000).
  --bootloader        start in the bootloader (device-info mode 0; answers 0xB7 and then runs
                      the firmware).
  --baud N            pace both directions as a line of N baud, 10 bits a byte (57600 for the
                      real wrench): a host telegram is taken only once its last byte would have
                      arrived, and an answer goes out once the line would have carried it;
                      default no pacing.

Faults (SEL picks requests: "*" all; "12" all with command 0x12; "12#3" the 3rd of them;
"12#3-5", "12#3-" ranges; "#7" the 7th request of any command; "15:01#3" the 3rd with command
0x15 whose first argument after the serial number is 0x01; several joined by commas):
  --echo              echo every host telegram before answering.
  --noise SEL         a noise byte 0x55 before the answer.
  --bad-checksum SEL  answer with a wrong checksum.
  --split SEL         write the answer in two parts ...
  --split-pause MS    ... this long apart (default 60, longer than the host's read time-out).
  --delay SEL         answer late ...
  --delay-ms MS       ... by this much (default 30).
  --drop SEL          do not answer (the request still takes effect).
  --twice SEL         write the answer twice in one go, as a wrench that repeats itself (the
                      request takes effect once).
  --thrice SEL        write the answer three times in one go (wins over --twice).
  --late-copy SEL     write a copy of the answer once the next request has come, before the
                      answer to that one: a copy the host can only see after its next request.
  --repeat-header SEL  memory answers (0x12) that hold chunks begin with the header chunk
                      85 04 01 00 once more, followed by as many of the chunks asked for as still
                      fit: a memory that mixes itself up. The host's next address then lies 4
                      bytes further than the chunks sent.
  --vanish SEL        drop off the line instead of answering (cable pulled mid-transfer) ...
  --vanish-ms MS      ... and come back after this long (default 1000).
  --write-status SEL  refuse memory write blocks (0x14) ...
  --write-status-value N  ... with this status (default 1).
  --language-error SEL  answer language requests (0x15) with status 0xFE.
  --chatter HEX       write these bytes on their own, again and again, between the answers (a
                      line that never goes quiet: "AE 02 C3 FF 72" the idle poll's answer, "55"
                      a noise byte) ...
  --chatter-kind KIND  ... or what this kind makes each time: "bytes" (those of --chatter, the
                      default), "every-command" (a telegram of each command byte in turn, 00 to FF
                      and again, its payload of random length, 0 to 80 bytes, and random bytes) or
                      "random" (1 to 32 random bytes) ...
  --chatter-seed N    ... from the random sequence of this seed (default 1) ...
  --chatter-every MS  ... this often (default 40; at least 1) ...
  --chatter-from SEL  ... from the answer to the first request picked (default at once) ...
  --chatter-for MS    ... for this long (default 0: to the end).
  --short-messages N  answer the message request (0x22) with only N of the 64 bytes.
  --answer-raw SEL=HEX  write these bytes instead of the answer, e.g. "BF#1=F9" (the pong of an
                      old bootloader) or "BF=AE020500B5" (a legacy answer); repeatable, the
                      first that matches wins; the request still takes effect.
  A chunk with a wrong length, unknown tags, a settings chunk with a length other than 40,
  results whose indexes point past the lists and range codes without a range are set up in the
  description file.

The wrench's own answers: a memory write needs a start-write (0x0F) first (else status 1), a block
must continue or repeat what was written (else status 2) and hold whole chunks (else status 3);
commit (0x7B) and restart (0x16) make the written image the memory image; a wrench dropping off
between start-write and commit keeps its old image. Lock (0xDE): 1..3 lock, 0xFF unlock, 0 asks;
the answer is the state byte (1 locked, 0 unlocked). Clock (0x21): the answer is the old wrench
time minus the PC time. Language upload data is appended as it comes; the end telegram's header
letters become the wrench's language. The idle poll (0xC3 0xFF) is answered 0xC3 0xFF.
Unknown commands, requests without a serial number and, in the bootloader, everything but 0xBF and
0xB7 get no answer; a serial number other than the wrench's is noted in the transcript and
answered. A telegram the host leaves unfinished for 100 ms is dropped.

)";
  s += description_help();
  return s;
}

} // namespace wsim
