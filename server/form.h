// The form-encoded request body: parsing it strictly, and taking its fields
// one by one so that a missing, repeated or unexpected field is noticed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velk::server {

struct Field {
  std::string name;
  std::string value;
};

// "a=1&b=x+y%21" → {a: "1", b: "x y!"}. Nothing for a malformed body: a piece
// without "=", a broken %-escape, an empty name, bytes that are not UTF-8 or
// control characters. Empty pieces ("a=1&&b=2", a trailing "&") are skipped.
std::optional<std::vector<Field>> parseForm(std::string_view body);

class FieldSet {
 public:
  // False if a name occurs twice.
  bool assign(std::vector<Field> fields);

  // The value of the field, marking it as read.
  std::optional<std::string> take(std::string_view name);
  // The fields not read yet, in body order.
  std::vector<Field> rest() const;
  // Marks every remaining field as read.
  void takeAll() { taken_ = fields_.size(); }
  bool allTaken() const { return taken_ == fields_.size(); }

 private:
  std::vector<Field> fields_;
  std::vector<bool> used_;
  std::unordered_map<std::string, size_t> index_;
  size_t taken_ = 0;
};

// The value rules shared by the endpoints.
bool isUtf8WithoutControls(std::string_view s);
bool isUserId(std::string_view s);
// 32 lower-case hexadecimal digits.
bool isDeviceKey(std::string_view s);
bool isVersion(std::string_view s);
bool isLang(std::string_view s);
// A whole number written in decimal digits only, at most `max`.
std::optional<uint64_t> parseCount(std::string_view s, uint64_t max);
// A whole number as written plainly: decimal digits without a leading zero
// ("0" itself is fine), at most `max`.
std::optional<uint64_t> parsePlainNumber(std::string_view s, uint64_t max);
// "s_" followed by eight distinct of p1–p8 or five distinct of p1–p5.
bool isOrderString(std::string_view s);
// "p1" … "p100".
bool isPictureName(std::string_view s);

}  // namespace velk::server
