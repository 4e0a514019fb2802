/*
 * Turns an attribute number's text into a class name by exact lookup in a fixed table, and gives
 * the current time as a day count whose fraction is the time of day.
 */
#include "presence/room/user_record.h"

#include <QDateTime>
#include <charconv>
#include <cstdint>

namespace zorbit {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

struct GenderRow {
  std::int32_t value;
  const char* name;
};

constexpr GenderRow kGenderTable[] = {
    {1024, "Unknown"}, {1040, "CamU"},    {1088, "Unknown"}, {1104, "Female"},
    {33792, "Male"},   {33808, "CamM"},   {33856, "Male"},   {33872, "Male"},
    {34112, "Male"},   {50240, "Male"},   {66560, "Female"}, {66576, "CamF"},
    {66624, "Female"}, {66640, "Female"}, {83008, "Female"},
};

}  // namespace

std::string GenderClass(std::string_view attributes) {
  const std::string_view text = Trim(attributes);
  if (text.empty()) return {};
  std::string_view digits = text;
  // std::from_chars takes no plus sign, so it is dropped here; the text kept for the unknown class
  // still has it, so "+42" gives "Unknown +42?".
  if (digits.front() == '+') digits.remove_prefix(1);  // "+5" reads as 5
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Trailing junk, an empty digit run or a value out of int32 range gives an empty class.
  if (ec != std::errc{} || end != digits.data() + digits.size()) return {};
  for (const GenderRow& row : kGenderTable)
    if (row.value == value) return row.name;
  return "Unknown " + std::string(text) + "?";
}

double NowAsDateTime() {
  static const QDateTime kEpoch(QDate(1899, 12, 30), QTime(0, 0));
  const QDateTime now = QDateTime::currentDateTime();
  const qint64 ms = kEpoch.msecsTo(now);
  // There are 86400000 ms per day, so noon on 1899-12-31 gives 1.5.
  return static_cast<double>(ms) / 86400000.0;
}

}  // namespace zorbit
