/*
 * Percent-encodes form fields into a POST body, builds the user-agent text and implements the
 * client without a network, whose post() only stores the handler for perform() to fail.
 */
#include "online/http_client.h"

#include <sys/utsname.h>

#include <cctype>

namespace velk {

namespace {

std::string percent(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  // Unsigned, since a negative char would break isalnum and the index c >> 4; a space comes out as
  // %20.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string formEncode(const FormFields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += percent(name);
    body += '=';
    body += percent(value);
  }
  return body;
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  // Searching on after the inserted text keeps a `to` that contains `from` from being replaced
  // without end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string runtimeUserAgent() {
  std::string system = "unknown";
  struct utsname u {};
  if (uname(&u) == 0 && u.sysname[0]) system = u.sysname;
  return "VELK/1.0 (" + system + ")";
}

std::string gameUserAgent(std::string runtimeText) { return replaceAll(std::move(runtimeText), "iOS", "iPhone"); }

void NoHttpClient::post(const std::string&, const FormFields&, Done done) { pending_.push_back(std::move(done)); }

void NoHttpClient::perform(const Report& report) {
  // The list is taken over first, so a handler that posts again adds to the next perform() and not
  // to the vector being walked.
  std::vector<Done> pending = std::move(pending_);
  pending_.clear();
  for (Done& done : pending) {
    HttpAnswer a;
    a.error = "this build has no network";
    report([&] {
      if (done) done(a);
    });
  }
}

}  // namespace velk
