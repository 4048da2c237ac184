#include "platform/html.h"

namespace velk {

std::string htmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string postFormPage(const std::string& action, const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>お問い合わせ</title></head>\n"
      "<body onload=\"document.forms[0].submit()\">\n<form method=\"post\" action=\"" +
      htmlEscape(action) + "\" accept-charset=\"utf-8\">\n";
  for (const auto& [name, value] : fields)
    page += "<input type=\"hidden\" name=\"" + htmlEscape(name) + "\" value=\"" + htmlEscape(value) + "\">\n";
  page += "<noscript><button type=\"submit\">送信</button></noscript>\n</form>\n</body></html>\n";
  return page;
}

}  // namespace velk
