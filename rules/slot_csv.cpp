/*
 * Builds and writes the CSV file of an assembly slot. slot_csv_lines composes the UTF-8 text: a
 * heading from slot_heading_values, followed by one line per result from slot_results.
 * write_slot_csv converts this text to Windows-1252 through one shared iconv converter before it
 * opens the file, so a database error stops before anything is created. Number, time and tolerance
 * texts are formed here by fixed rules, not from the locale. export_slot_csv names the file from
 * the slot's stamp and passes it on.
 */
#include "rules/slot_csv.h"

#include "Misc/program_output.h"
#include "datastore/joint_setting_store.h"
#include "datastore/slot_store.h"

#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Misc/created_file.h"
#include "Misc/csv_field.h"
#include "Misc/TextComposition.h"
#include "SQLerror_sqlite.h"
#include "win32_utf8.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>
#include <vector>

namespace {

const char *const crlf = "\r\n";
const char separator = ';';

// Length of the character a lead byte of valid UTF-8 starts.
size_t utf8_length(unsigned char lead) {
  // Continuation bytes and ASCII alike count as 1, so a stray byte is skipped on its own.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

class Cp1252 {
 public:
  Cp1252() : cd(iconv_open("WINDOWS-1252", "UTF-8")) {}
  ~Cp1252() {
    if (cd != iconv_t(-1)) iconv_close(cd);
  }
  Cp1252(const Cp1252 &) = delete;
  Cp1252 &operator=(const Cp1252 &) = delete;

  // `text` is valid UTF-8 (valid_utf8): what iconv refuses is then always a whole character.
  void put(std::string &out, const std::string &text) {
    const char *in = text.data();
    size_t in_left = text.size();
    // Each converted character becomes one byte, never more than its UTF-8 bytes, so the buffer
    // holds a pass; on E2BIG the loop simply starts another pass.
    std::vector<char> space(text.size() + 1);
    while (in_left > 0) {
      char *to = space.data();
      size_t to_left = space.size();
      const size_t done = iconv(cd, const_cast<char **>(&in), &in_left, &to, &to_left);
      out.append(space.data(), size_t(to - space.data()));
      // Success leaves in_left at 0 and ends the loop; E2BIG has only filled the buffer, which was
      // appended above.
      if (done != size_t(-1) || errno == E2BIG) continue;
      // What the code page cannot hold becomes one "?" per character.
      out += '?';
      // Skips the refused character's bytes, never past the end of the input.
      const size_t skip = std::min(in_left, utf8_length(static_cast<unsigned char>(*in)));
      in += skip;
      in_left -= skip;
      // Resets the conversion state before the next pass.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }

 private:
  iconv_t cd;
};

// The factors of the file are single-precision constants, their products formed in double.
double scaled(long raw, float factor) { return double(raw) * double(factor); }
// Raw torque counts thousandths, so 12500 with factor 1.0 gives 12.5 in the unit.
double torque_in_unit(long raw, float unit) { return scaled(raw, 0.001f) * double(unit); }

// "2013-4-5" from the date part of an SQL time; empty when it is none.
std::string date_text(const std::string &sql_time) {
  int year = 0, month = 0, day = 0;
  char tail = 0;
  // Example: "2013-04-05 10:00:00" reads 2013, 4, 5 and ' ', giving "2013-4-5"; a date with
  // nothing after it reads 3 fields and passes too.
  const int read = std::sscanf(sql_time.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail);
  if (read < 3 || (read == 4 && tail != ' ' && tail != 'T') || month < 1 || month > 12 || day < 1 || day > 31)
    return "";
  return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

void put_line(std::string &out, const std::string &label, const std::string &value) {
  out += label + separator + csv_field(value, separator) + crlf;
}

void put_heading(std::string &out, int64_t id, const std::optional<SlotStep> &ran) {
  std::vector<std::string> values = slot_heading_values(id);
  if (values.empty()) {
    program_line(repeat_stream::error, "no heading row")
        << "slot " << id << ": no heading row (step, sequence, cell or terminal name missing)";
    // Nine empty values keep the indexes below in range, so the heading lines are still written,
    // empty.
    values.resize(9);
  }
  // The step, sequence and cell the slot ran, whatever the rows say by now.
  if (ran) {
    values[2] = ran->step;
    values[3] = ran->sequence_name;
    values[4] = ran->cell_name;
  }
  out += std::string("ASSEMBLY_SLOT") + crlf;
  put_line(out, "Slot id", std::to_string(id));
  put_line(out, "Started", date_text(values[0]));
  put_line(out, "Finished", date_text(values[1]));
  static const char *const labels[] = {"Process", "Sequence", "Cell", "Terminal", "Operator", "Order Number",
                                       "Serial Number"};
  // Values 2 to 8 are the seven named fields that follow the start and finish times.
  for (int i = 0; i < 7; ++i) put_line(out, labels[i], values[i + 2]);
}

// A result's line; what its field could not hold is unshown_sign, as the results list shows it.
std::string result_line(const JointResultRecord &r) {
  const JointSettingRecord &setting = r.joint_setting;
  const JointSettingBlock &b = setting.block;
  // Bits 2 and 3 of the measuring method: 0 has no angle part, 1 no torque part, the others both.
  const int method = (b.Measuring_method() >> 2) & 3;
  const bool torque_part = method != 1, angle_part = method != 0;
  const float unit = unit_factor(b.Unit());
  auto shown = [&r](JointResultRecord::Field field, const std::string &text) {
    return r.shows(field) ? text : std::string(unshown_sign);
  };
  std::vector<std::string> f(12);
  f[0] = shown(JointResultRecord::serno_field, std::to_string(r.serno));
  f[1] = setting.name;
  if (torque_part) f[2] = field_text(setting, "torque", slot_number_text(torque_in_unit(b.Torque_Set_Point, unit), 2));
  f[3] = shown(JointResultRecord::torque_field, slot_number_text(torque_in_unit(r.max_torque, unit), 2));
  if (torque_part && b.Tolerance_Function_Torque() != 0) f[4] = torque_tolerance_text(setting);
  if (angle_part) {
    f[5] = field_text(setting, "angle", slot_number_text(scaled(b.Angle_Set_Point, 0.1f), 2));
    f[6] = shown(JointResultRecord::angle_field, slot_number_text(scaled(r.angle(), 0.1f), 1));
    if (b.Tolerance_Function_Angle() != 0) f[7] = angle_tolerance_text(setting);
    f[8] = field_text(setting, "joining torque", slot_number_text(torque_in_unit(b.Joining_Torque, unit), 2));
  }
  f[9] = unit_name(b.Unit());
  f[10] = shown(JointResultRecord::time_field, slot_time_text(std::time_t(r.time)));
  // The verdict is checked against the block's tolerances only when verdict_shown allows it.
  f[11] = !verdict_shown(r) ? unshown_sign : in_tolerance(b, r.max_torque, r.angle()) ? "OK" : "Failed";
  std::string line = csv_field(f[0], separator);
  // The fields are joined by the separator, and csv_field quotes each one as needed.
  for (size_t i = 1; i < f.size(); ++i) line += separator + csv_field(f[i], separator);
  return line + crlf;
}

void put_results(std::string &out, int64_t id) {
  out += std::string("JOINT DATA") + crlf;
  out += std::string("Dev Serial Number;Setting Name;Target Torque;Torque;Tolerance Torque;Target Angle;Angle;"
                     "Tolerance Angle;Preload Torque;Measurement Unit;Time;Result") +
         crlf;
  // Only the slot's own wrench: results another wrench brought while the slot ran carry its id too.
  for (const JointResultRecord &r : slot_results(id)) out += result_line(r);
}

}  // namespace

void csv_put_text(std::string &out, const std::string &utf8) {
  // One converter serves all calls; it is opened on the first.
  static Cp1252 converter;
  converter.put(out, valid_utf8(utf8));
}

std::string slot_number_text(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double n = value * scale;
  // Example: 3.05 with 2 decimals gives 305 units, written "3" and then "5" padded to "05":
  // "3.05". A value that rounds to 0 units, such as -0.04 with 1 decimal, has no sign: "0.0".
  const long units = long(n < 0 ? n - 0.5 : n + 0.5);
  const unsigned long magnitude = units < 0 ? 0UL - (unsigned long)units : (unsigned long)units;
  const unsigned long whole_scale = (unsigned long)scale;
  std::string text = units < 0 ? "-" : "";
  text += std::to_string(magnitude / whole_scale);
  if (decimals > 0) {
    std::string fraction = std::to_string(magnitude % whole_scale);
    text += "." + std::string(size_t(decimals) - fraction.size(), '0') + fraction;
  }
  return text;
}

std::string torque_tolerance_text(const JointSettingRecord &setting) {
  const JointSettingBlock &b = setting.block;
  const int function = b.Tolerance_Function_Torque();
  const float target = float(torque_in_unit(b.Torque_Set_Point, unit_factor(b.Unit())));
  const auto bounds = tolerance_from_device(function, b.Lower_Tolerance_Limit_Torque, b.Upper_Tolerance_Limit_Torque,
                                            target);
  // An absolute bound is a share of the target: one the block could not hold leaves it unknown.
  const bool target_shown = function != 2 || shows_field(setting, "torque");
  auto text = [&](float bound, const char *field) {
    return target_shown ? field_text(setting, field, slot_number_text(bound, 1)) : std::string(unshown_sign);
  };
  // Function 2 marks the absolute tolerance, given in the unit; the other functions are
  // percentages.
  const std::string suffix = function == 2 ? unit_name(b.Unit()) : "%";
  return "-" + text(bounds.first, "lower torque tolerance") + suffix + "/+" +
         text(bounds.second, "upper torque tolerance") + suffix;
}

std::string angle_tolerance_text(const JointSettingRecord &setting) {
  const JointSettingBlock &b = setting.block;
  const int function = b.Tolerance_Function_Angle();
  // The bounds are read as percentages whatever the function; the absolute case turns them into
  // degrees below.
  const auto percent = tolerance_from_device(1, b.Lower_Tolerance_Limit_Angle, b.Upper_Tolerance_Limit_Angle, 0);
  const bool target_shown = function != 2 || shows_field(setting, "angle");
  auto text = [&](float p, const char *field) {
    if (!target_shown || !shows_field(setting, field)) return std::string(unshown_sign) + (function != 2 ? "%" : "°");
    const long whole = round_half_away(p);
    if (function != 2) return std::to_string(whole) + "%";
    // Angle_Set_Point counts tenths of a degree: 10% of 300 gives 10 / 1000 * 300 = 3, shown as
    // "3°".
    return std::to_string(round_half_away(double(whole) / 1000.0 * b.Angle_Set_Point)) + "°";
  };
  return "-" + text(percent.first, "lower angle tolerance") + "/+" + text(percent.second, "upper angle tolerance");
}

std::string slot_time_text(std::time_t time) {
  struct tm t {};
  localtime_r(&time, &t);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%d-%d %d:%02d:%02d%+d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec, int(t.tm_gmtoff / 3600));
  return text;
}

std::string slot_csv_lines(int64_t id, const std::optional<SlotStep> &ran) {
  std::string out;
  put_heading(out, id, ran);
  put_results(out, id);
  return out;
}

int write_slot_csv(const std::string &name, int64_t id, const std::optional<SlotStep> &ran) {
  std::string bytes;
  try {
    // The text is built and converted before the file is opened, so a database error leaves no
    // file behind.
    csv_put_text(bytes, slot_csv_lines(id, ran));
  } catch (const SQLerror_sqlite &e) {
    show_db_error_box(e);
    return 0;
  }
  // As the table export: a FIFO nobody reads at the name would stop the window for good.
  int open_error = 0;
  const int fd = open_regular_file(name, open_error);
  if (fd < 0) return -2;
  const CreatedFile created(fd);
  int error = write_fully(fd, bytes.data(), bytes.size());
  // Some file systems report a failed write only at the close.
  if (::close(fd) != 0 && !error) error = errno;
  if (!error) return 0;
  // A partly written file is removed before the box is shown.
  created.remove_at(name);
  show_error_box(compose_text(norvane_tr("The slot file %1 could not be written:\n%2"), name, std::strerror(error)));
  return 0;
}

void export_slot_csv(int64_t id, const std::optional<SlotStep> &ran) {
  std::string name;
  try {
    const SlotStamp stamp = slot_stamp(id);
    // A slot without a serial number puts unshown_sign in that place of the name.
    name = "slot_" + std::to_string(id) + "_" + (stamp.serno ? std::to_string(*stamp.serno) : std::string(unshown_sign)) + "_" + stamp.finished + ".csv";
  } catch (const SQLerror_sqlite &e) {
    show_db_error_box(e);
    return;
  }
  // Only the -2 of a failed open reaches this box; a failed write has already shown its own.
  if (write_slot_csv(name, id, ran) != 0)
    show_error_box(compose_text(norvane_tr("Can not open file %1 for writing, error %2"), name, std::to_string(-2)));
}
