// Small HTML writing: escaping and the self-submitting POST page the
// inquiry form opens in the browser.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velk {

// &, <, >, " and ' as character references.
std::string htmlEscape(const std::string& text);

// A page that posts the fields to `action` in the browser as soon as it
// loads (with a button for browsers that run no script). Every value is
// escaped.
std::string postFormPage(const std::string& action, const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace velk
