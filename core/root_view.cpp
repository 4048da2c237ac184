/*
 * Reports a clip whose root lacks the view it needs, naming its class and path; without a stage
 * there is nowhere to report.
 */
#include "core/root_view.h"

#include <string>

#include "runtime/stage.h"

namespace velk {

void reportWrongRoot(Clip& c, std::string_view view) {
  if (Stage* s = c.stage())
    s->diagnostics().report(DiagKind::WrongClass, c.className() + " at '" + c.path() + "' is under a root (" +
                                                      c.rootClip().className() + ") without the " +
                                                      std::string(view));
}

}  // namespace velk
