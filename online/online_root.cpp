#include "online/online_root.h"

#include "online/sign_up.h"

namespace velk {

DetachedOnlineRoot::DetachedOnlineRoot()
    : clip_(std::make_unique<Clip>(1)), signUp_(std::make_unique<NoSignUp>()) {}
DetachedOnlineRoot::~DetachedOnlineRoot() = default;

OnlineRoot& onlineRoot(Clip& c) {
  return rootView<OnlineRoot, DetachedOnlineRoot>(c, "online services' state");
}

}  // namespace velk
