// The online services' view of the root: the shared state the sign-up, the
// transfer screens, the id display and the communication icon read and
// write, and the few operations they ask of the rest of the game.
#pragma once

#include <memory>
#include <string>

#include "core/core_state.h"
#include "core/root_view.h"
#include "core/sound_state.h"

namespace velk {

class SignUpService;

class OnlineRoot : public virtual RootView, public virtual CoreState, public virtual SoundState {
 public:
  // The sign-up request (the title and the download screen send it).
  virtual SignUpService& signUp() = 0;
  // The game's version as the server is told it.
  virtual std::string applicationVersion() = 0;
  // The root stands on the title frame.
  virtual bool atTitleFrame() const = 0;
  // Fills missing store keys with defaults and loads the in-memory copies.
  virtual void shoki_all_F() = 0;
  // Reloads the in-memory copies from the store (after a data download).
  virtual void load_copies_F() = 0;

 protected:
  ~OnlineRoot() = default;
};

// A root of its own for clips under a root without the online view: its
// state is its own and the operations it is asked for do nothing.
class DetachedOnlineRoot : public virtual OnlineRoot {
 public:
  DetachedOnlineRoot();
  ~DetachedOnlineRoot();
  Clip& clip() override { return *clip_; }
  SignUpService& signUp() override { return *signUp_; }
  std::string applicationVersion() override { return {}; }
  bool atTitleFrame() const override { return false; }
  void shoki_all_F() override {}
  void load_copies_F() override {}

 private:
  std::unique_ptr<Clip> clip_;
  std::unique_ptr<SignUpService> signUp_;
};

// The root of the tree `c` is in, as the online services' root.
OnlineRoot& onlineRoot(Clip& c);

}  // namespace velk
