// The web addresses the game opens: hosts of the portal, the maker, the
// designer's site, the terms-of-use servers and the store, and the server's
// connection type with its development and staging prefixes. Hosts are
// written without a scheme.
#pragma once

#include <string>

namespace velk {

struct WebSettings {
  int connectType = 0;  // ConnectType_Develop, _Staging or _Real
  std::string portalHost = "www.tamsu.example";
  std::string makerHost = "www.pelinor.example";
  std::string designerHost = "www.quorvith.example";
  std::string agreementDebugHost = "debug.tamsu.example";
  std::string agreementRealHost = "www.tamsu.example";
  std::string developPrefix = "dev.";
  std::string stagingPrefix = "stg.";
  // The game's page in the Android store, without a scheme.
  std::string storePage = "play.google.com/store/apps/details?id=jp.pelinor.rizerir";

  std::string portalHome() const { return "https://" + portalHost + "/"; }
  std::string portalProductPage() const { return "https://" + portalHost + "/product/rizerir/"; }
  std::string makerHome() const { return "https://" + makerHost + "/"; }
  // The designer's site in a language: "ja" its Japanese section, "fr", "es",
  // "zh-TW", "ko" their editions, any other its home page.
  std::string designerSite(const std::string& lang) const;
};

}  // namespace velk
