#include "online/online_root.h"

#include "online/sign_up.h"

namespace velk {

DetachedOnlineRoot::DetachedOnlineRoot()
    : clip_(std::make_unique<Clip>(1)), signUp_(std::make_unique<NoSignUp>()) {}
DetachedOnlineRoot::~DetachedOnlineRoot() = default;

OnlineRoot& onlineRoot(Clip& c) {
  static DetachedOnlineRoot standIn;
  return rootView<OnlineRoot>(c, standIn, "online services' state");
}

}  // namespace velk
