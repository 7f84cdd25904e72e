/*
 * Builds the cells of one results-list row from a stored joint result and its fastener setting.
 * Each column picks its value, and a field the record or setting does not show becomes the unshown
 * sign instead of a number. Torque and angle columns read the measuring method from the setting
 * block and show "-" for the method that does not use them. The time column's form follows a
 * process-wide source installed by set_results_cumulation_source and consulted on every call.
 */
#include "app/DataRow.h"

#include "Misc/Datum.h"
#include "Misc/EntryValueDatum.h"
#include "Misc/EntryValueFixed.h"
#include "Misc/EntryValueTimeStamp.h"
#include "Misc/Kalenderwoche.h"
#include "Zeitpunkt_new.h"
#include "auto_conversion.h"
#include "fixedpoint.h"
#include "Hooks/i18n.h"
#include "win32_utf8.h"

#include <limits>

#include <utility>

namespace {
// Constructed on first use and empty until set_results_cumulation_source installs a source;
// time_cell tests it before calling it.
std::function<int()> &cumulation_source() {
  static std::function<int()> source;
  return source;
}

// Compared with bits 2-3 of Method_Byte. The values 2 and 3 match neither constant, so for them
// the torque and angle columns are both shown.
enum Method { method_torque = 0, method_angle = 1 };

cH_EntryValueBase unshown_cell() { return cH_EntryValueBase(unshown_sign); }

// A torque of the block's unit, with one decimal for in·lb and two otherwise; past what the cell's
// 32 bits hold in that unit (a large torque in ft·oz), the sign rather than a wrapped number.
cH_EntryValueBase torque_cell(int32_t torque, int unit, bool always_two_decimals) {
  // The stored 0.001 N·m count becomes N·m in float, then is multiplied by the unit's factor. A
  // value of 12.345 at two decimals scales to 1234.5, rounds to 1235 and is shown as 12.35.
  const double value = double(float(torque) * 0.001f) * unit_factor(unit);
  const bool tenths = unit == 1 && !always_two_decimals;
  const long scaled = round_half_away(value * (tenths ? 10 : 100));
  if (scaled < std::numeric_limits<int32_t>::min() || scaled > std::numeric_limits<int32_t>::max())
    return unshown_cell();
  if (tenths) return new EntryValueFixed<1>(fixedpoint<1>::from_scaled(int32_t(scaled)));
  return new EntryValueFixed<2>(fixedpoint<2>::from_scaled(int32_t(scaled)));
}

// Raw 0.1° counts come back unchanged after rounding: 123 becomes the cell 12.3.
cH_EntryValueBase tenths_cell(int tenths) {
  return new EntryValueFixed<1>(fixedpoint<1>::from_scaled(int32_t(round_half_away(tenths * 0.1 * 10))));
}

// For lower 1.5, upper 2.0 and suffix %, this gives -1.5%/+2.0%.
std::string limits_text(const std::string &lower, const std::string &upper, const std::string &suffix) {
  return "-" + lower + suffix + "/+" + upper + suffix;
}
}  // namespace

void set_results_cumulation_source(std::function<int()> source) { cumulation_source() = std::move(source); }

cH_EntryValueBase DataRow::time_cell() const {
  // Key 0 and any value outside 1..5 fall through to the full time stamp.
  const int key = cumulation_source() ? cumulation_source()() : 0;
  const time_t t = record_.time;
  // The time form, the most asked, needs no calendar date of its own.
  if (key >= 1 && key <= 5) {
    Ardelnix::Datum date(t);
    switch (key) {
      case 1: return new EntryValueDatum(date);
      case 2:
        try {
          Kalenderwoche week = date.week_of_year();
          return cH_EntryValueBase(int_text(week.year()) + "/" + norvane_tr("Week") + " " + int_text(week.week()));
        } catch (const std::exception &) {
          break;  // outside the years a calendar week is computed for: shown as a time
        }
      case 3: return cH_EntryValueBase(int_text(date.year()) + "'" + int_text(date.month()));
      case 4:
        // Month 8 gives (8 - 1) / 3 + 1, which is quarter 3.
        return cH_EntryValueBase(int_text(date.year()) + "/" + norvane_tr("Quarter") + " " +
                                 int_text((date.month() - 1) / 3 + 1));
      // Key 5: the year alone.
      default: return cH_EntryValueBase(date.year());
    }
  }
  return new EntryValueTimeStamp(Zeitpunkt_new(t));
}

// Column 0 (export) and columns past 17 reach the default and get an empty cell; value_data is not
// read.
cH_EntryValueBase DataRow::column_value(unsigned column, const void *) const {
  const JointSettingRecord &setting = record_.joint_setting;
  const JointSettingBlock &b = setting.block;
  const int method = (b.Method_Byte >> 2) & 3;
  const int unit = b.Unit();
  // The cell is passed as a callable so it is built only when the field is shown; a hidden field
  // yields the unshown sign.
  auto shown = [&](bool whole, auto cell) { return whole ? cH_EntryValueBase(cell()) : unshown_cell(); };
  switch (column) {
    case 1: return cH_EntryValueBase(record_.id);
    case 2: return cH_EntryValueBase(record_.assembly_ident);
    case 3:  // unsigned 32-bit: past what an int cell holds
      return shown(record_.shows(JointResultRecord::serno_field),
                   [&] { return cH_EntryValueBase(std::to_string(record_.serno)); });
    // An empty sequence name marks a result of the direct preset.
    case 4: return cH_EntryValueBase(std::string(record_.sequence_name.empty() ? norvane_tr("direct") : norvane_tr("edited")));
    case 5: return cH_EntryValueBase(record_.sequence_name);
    case 6: return cH_EntryValueBase(setting.name);
    case 7:
      if (method == method_angle) return cH_EntryValueBase("-");
      return shown(shows_field(setting, "torque"), [&] { return torque_cell(b.Torque_Set_Point, unit, false); });
    case 8:
      return shown(record_.shows(JointResultRecord::torque_field),
                   [&] { return torque_cell(record_.max_torque, unit, false); });
    case 9: {
      int function = b.Tolerance_Function_Torque();
      if (function == 0 || method == method_angle) return cH_EntryValueBase("-/-");
      // The same conversion as torque_cell, kept in float for tolerance_from_device.
      float target = float(double(float(b.Torque_Set_Point) * 0.001f) * unit_factor(unit));
      std::pair<float, float> limits = tolerance_from_device(function, b.Lower_Tolerance_Limit_Torque,
                                                             b.Upper_Tolerance_Limit_Torque, target);
      // An absolute tolerance is a share of the target: a target not shown leaves it unknown too.
      const bool target_shown = function != 2 || shows_field(setting, "torque");
      auto one_decimal = [&](float v, const char *field) {
        // A limit of 1.25 becomes 12.5, rounds away from zero to 13 and is written as 1.3.
        return target_shown ? field_text(setting, field, fixedpoint_text(int64_t(round_half_away(v * 10.0)), 1, false, 0, "", "."))
                            : std::string(unshown_sign);
      };
      return cH_EntryValueBase(limits_text(one_decimal(limits.first, "lower torque tolerance"),
                                           one_decimal(limits.second, "upper torque tolerance"),
                                           function == 2 ? unit_name(unit) : "%"));
    }
    case 10:
      if (method == method_torque) return cH_EntryValueBase("-");
      return shown(shows_field(setting, "angle"), [&] { return tenths_cell(b.Angle_Set_Point); });
    case 11:
      if (method == method_torque) return cH_EntryValueBase("-");
      return shown(record_.shows(JointResultRecord::angle_field), [&] { return tenths_cell(record_.angle()); });
    case 12: {
      int function = b.Tolerance_Function_Angle();
      if (function == 0 || method == method_torque) return cH_EntryValueBase("-/-");
      const bool target_shown = function != 2 || shows_field(setting, "angle");
      auto whole = [&](uint16_t raw, const char *field) {
        long percent = round_half_away(float(raw) * 0.0030517578125f);
        // For function 2 the percent is taken in thousandths of the set point's 0.1° counts: 10
        // with a set point of 900 gives 9, shown with a degree sign.
        if (function == 2) percent = round_half_away(percent / 1000.0 * b.Angle_Set_Point);
        return target_shown ? field_text(setting, field, std::to_string(percent)) : std::string(unshown_sign);
      };
      return cH_EntryValueBase(limits_text(whole(b.Lower_Tolerance_Limit_Angle, "lower angle tolerance"),
                                           whole(b.Upper_Tolerance_Limit_Angle, "upper angle tolerance"),
                                           function == 2 ? "°" : "%"));
    }
    case 13:
      if (method == method_torque) return cH_EntryValueBase("-");
      // The preload keeps two decimals even in the unit that otherwise shows tenths.
      return shown(shows_field(setting, "joining torque"), [&] { return torque_cell(b.Joining_Torque, unit, true); });
    case 14: return cH_EntryValueBase(unit_name(unit));
    case 15: return cH_EntryValueBase(method_name(b.Measuring_method()));
    case 16: return shown(record_.shows(JointResultRecord::time_field), [&] { return time_cell(); });
    case 17:
      // A hidden verdict shows the sign rather than OK or Failed.
      if (!verdict_shown(record_)) return unshown_cell();
      return cH_EntryValueBase(std::string(record_.tolerance_ok ? norvane_tr("OK") : norvane_tr("Failed")));
    default: return cH_EntryValueBase();
  }
}
