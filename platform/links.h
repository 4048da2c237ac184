// External links and the device information the title shows. The stand-in
// opens nothing and reports a fixed version; device information and links
// replace it.
#pragma once

#include <string>

namespace velk {

class ExternalLinks {
 public:
  virtual ~ExternalLinks() = default;
  virtual void OpenWeb_pelinor() = 0;   // the maker's site
  virtual void OpenWeb_tamsu() = 0;     // the maker's game portal
  virtual void OpenWeb_quorvith() = 0;  // the game's designer
  // The app's store page for a review (MakeURL_Real(Url_Reivew)) and the
  // terms of use (GetUrl_Agreement()) in the browser; the caller plays the
  // sound. The stand-in opens nothing.
  virtual void OpenWeb_review() {}
  virtual void OpenWeb_agreement() {}
  // The version label of the app's descriptor.
  virtual std::string GetApplicationVersion() = 0;
};

class NoExternalLinks : public ExternalLinks {
 public:
  void OpenWeb_pelinor() override {}
  void OpenWeb_tamsu() override {}
  void OpenWeb_quorvith() override {}
  std::string GetApplicationVersion() override { return "1.0.0"; }
};

}  // namespace velk
