// The title screen's clips: the start button, the logo links, the version
// label, the maker's logo, language-dependent labels and the lower group that
// sits at the real bottom edge.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

// Shows its "ja" frame when the language is "ja", else "en"; ignores touches.
class LocalizedLabel : public Clip {
 public:
  explicit LocalizedLabel(std::string look = "label");

 protected:
  void cue(int frame) override;
};

// The three logo links: the maker, the maker's game portal, the designer.
class TitleLogos : public Clip {
 public:
  TitleLogos();

 protected:
  void cue(int frame) override;
};

// "Version: " and the app's version label.
class VersionLabel : public Clip {
 public:
  VersionLabel();

 protected:
  void cue(int frame) override;
};

// The maker's logo; ignores touches.
class MakerLogo : public Clip {
 public:
  MakerLogo();
};

// The lower part of the title screen; moves down to the real bottom edge.
class TitleLowerGroup : public Clip {
 public:
  TitleLowerGroup();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
