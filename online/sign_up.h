// The sign-up request that the title and the first touch after a
// deactivation send. It sends nothing and changes nothing until the server
// protocol is in place; the protocol fills in ServerSignUp.
#pragma once

namespace velk {

class SignUpService {
 public:
  virtual ~SignUpService() = default;
  // ReqSignUp with ResSignUp as its answer handler.
  virtual void ReqSignUp() = 0;
};

// Does nothing: the stand-in until the server protocol exists.
class NoSignUp : public SignUpService {
 public:
  void ReqSignUp() override {}
};

}  // namespace velk
