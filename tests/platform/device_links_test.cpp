// Device information, the web addresses and links, and the inquiry form.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/ui_parts.h"
#include "platform/device_info.h"
#include "platform/html.h"
#include "platform/inquiry_screen.h"
#include "platform_fixture.h"

namespace velk::testing {
namespace {

// Checks how the root turns its device texts, connection type and language into device names, page
// addresses and the inquiry form. DeviceTest launches the game for each test, and device() then
// replaces the manufacturer, the OS text and the build.prop path on the live root, so the getters
// called afterwards must work from the new values. Opened pages are collected in urls, which tests
// clear before the step they examine. The form is checked twice: as a page built directly from
// given fields, and as the file that the inquiry screen opens, read back here.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class DeviceTest : public GameFixture {
 protected:
  void SetUp() override { launch(); }
  // Passing no props writes nothing, so whatever already lies at the build.prop path stays there.
  // Passing props replaces the whole file.
  void device(const char* manufacturer, const char* os, const char* props = nullptr) {
    root().device.manufacturer = manufacturer;
    root().device.os = os;
    root().device.buildProperties = dataDir / "build.prop";
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // getter reads it. Opening it also truncates the previous case's properties.
    if (props) std::ofstream(dataDir / "build.prop", std::ios::binary) << props;
  }
};

// The OS text supplies both the version and the device: "iPhone OS 8.1 iPhone6,1" gives "ios8.1"
// and "iPhone6,1". The device x86_64 changes the prefix to "iossimulator" while the type remains
// iPhone.
TEST_F(DeviceTest, IosNamesAndTypes) {
  struct Case {
    const char* manufacturer;
    const char* os;
    int type;
    const char* osName;
    const char* deviceName;
  } cases[] = {
      {"Apple iOS", "iPhone OS 8.1 iPhone6,1", PlatformState::DeviceType_iPhone, "ios8.1", "iPhone6,1"},
      {"Apple iOS", "iPhone OS 9.3 x86_64", PlatformState::DeviceType_iPhone, "iossimulator9.3", "x86_64"},
      {"VELK Linux", "Linux 6.1", PlatformState::DeviceType_Unknown, "unknown", "unknown"},
  };
  for (const Case& c : cases) {
    device(c.manufacturer, c.os);
    EXPECT_EQ(root().GetDeviceType(), c.type) << c.os;
    EXPECT_EQ(root().GetOsName(), c.osName) << c.os;
    EXPECT_EQ(root().GetDeviceName(), c.deviceName) << c.os;
    EXPECT_EQ(root().GetDeviceInfoForAndroid("ro.product.model"), "") << "not Android";
  }
}

// A value ends at a second '=', so "AB=C" reads as "AB". LF, CR LF and a lone CR each end a line,
// and none of them may remain in the value.
TEST_F(DeviceTest, AndroidBuildProperties) {
  struct Case {
    const char* what;
    const char* props;
    const char* model;
    const char* version;
  } cases[] = {
      {"plain LF", "ro.build.version.release=14\nro.product.model=ABC\n", "ABC", "14"},
      {"a value with '='", "ro.product.model=AB=C\nro.build.version.release=9", "AB", "9"},
      {"CR LF", "ro.build.version.release=12\r\nro.product.model=XY 1\r\n", "XY 1", "12"},
      {"lone CR", "ro.product.model=Z\rro.build.version.release=8.1\r", "Z", "8.1"},
      {"the first line wins", "ro.product.model=first\nro.product.model=second\n", "first", ""},
      {"no such line", "ro.other=1\n", "", ""},
  };
  for (const Case& c : cases) {
    device("Android Linux", "Linux", c.props);
    EXPECT_EQ(root().GetDeviceName(), c.model) << c.what;
    // Without a release line the name is just "Android", as in the last two cases.
    EXPECT_EQ(root().GetOsName(), std::string("Android") + c.version) << c.what;
  }
}

TEST_F(DeviceTest, AnUnreadableFileGivesEmptyTextsAndTheInquiryStillGoes) {
  device("Android Linux", "Linux");
  // remove() only returns false if there is no such file, so the test holds whether or not the
  // launch left one.
  std::filesystem::remove(dataDir / "build.prop");
  EXPECT_EQ(root().GetDeviceInfoForAndroid(PlatformState::AndroidParam_OSVer), "");
  auto fields = root().inquiryFields();
  using F = std::vector<std::pair<std::string, std::string>>;
  // The pairs compare in order, so this also fixes the order of the fields. The unreadable model
  // is still sent, as an empty text, and the OS is sent without a version.
  EXPECT_EQ(fields, (F{{"game_id", "tamsu037"}, {"entry_model", ""}, {"entry_os", "Android"},
                       {"entry_appli", PlatformState::GetApplicationVersion()}}));
}

TEST_F(DeviceTest, NeitherAndroidNorIosSendsOnlyTheGameAndTheVersion) {
  device("VELK Linux", "Linux 6.1");
  using F = std::vector<std::pair<std::string, std::string>>;
  // Here entry_model and entry_os are left out altogether, unlike the Android case, which sends
  // them even when nothing could be read.
  EXPECT_EQ(root().inquiryFields(), (F{{"game_id", "tamsu037"}, {"entry_appli", PlatformState::GetApplicationVersion()}}));
}

// --- addresses --------------------------------------------------------------------

TEST_F(DeviceTest, AddressesByConnectionType) {
  // Types 0 and 1 share the inquiry address but differ in the agreement host, and type 2 uses
  // https for both. A type outside these, such as 7, gives empty addresses.
  struct Case {
    int type;
    const char* inquiry;
    const char* agreement;
  } cases[] = {
      {0, "http://www.tamsu.example/inquiry/game/form.php", "http://dev.debug.tamsu.example/rizerir/kiyaku"},
      {1, "http://www.tamsu.example/inquiry/game/form.php", "http://stg.debug.tamsu.example/rizerir/kiyaku"},
      {2, "https://www.tamsu.example/inquiry/game/form.php", "https://www.tamsu.example/rizerir/kiyaku"},
      {7, "", ""},
  };
  for (const Case& c : cases) {
    root().web.connectType = c.type;
    EXPECT_EQ(root().MakeURL_Inquiry(root().Url_Inquiry()), c.inquiry) << c.type;
    EXPECT_EQ(root().GetUrl_Agreement(), c.agreement) << c.type;
  }
  EXPECT_EQ(PlatformState::MakeURL_Real("x.example/p"), "https://x.example/p");
}

TEST_F(DeviceTest, LinksOpenTheirPagesAndEarnTheirAchievements) {
  struct Case {
    const char* lang;
    const char* site;
  } designer[] = {{"ja", "https://www.quorvith.example/jp"}, {"fr", "https://www.quorvith.example/fr"},
                  {"es", "https://www.quorvith.example/es"}, {"zh-TW", "https://www.quorvith.example/tw"},
                  {"ko", "https://www.quorvith.example/kr"}, {"de", "https://www.quorvith.example/"}};
  // "de" has no page of its own and falls back to the site's top page.
  for (const Case& c : designer) {
    root().lang_i = c.lang;
    urls.clear();
    root().links().OpenWeb_quorvith();
    EXPECT_EQ(urls, std::vector<std::string>{c.site}) << c.lang;
  }
  urls.clear();
  root().links().OpenWeb_tamsu();
  root().links().OpenWeb_pelinor();
  root().links().OpenWeb_review();
  root().links().OpenWeb_agreement();
  // The loop above left lang_i at "de", yet the store link still ends in hl=ja, so that link does
  // not follow the language. The agreement address is the one for connection type 0, since the
  // test leaves the type as launched.
  EXPECT_EQ(urls, (std::vector<std::string>{
                      "https://www.tamsu.example/", "https://www.pelinor.example/",
                      "https://play.google.com/store/apps/details?id=jp.pelinor.rizerir&hl=ja",
                      "http://dev.debug.tamsu.example/rizerir/kiyaku"}));
  // Bits 12, 13 and 14 come from the three site links. Opening the designer page six times still
  // sets one bit, and the store and agreement links add none.
  EXPECT_EQ(root().pendingAchievements(), (uint64_t{1} << 12) | (uint64_t{1} << 13) | (uint64_t{1} << 14));
}

// --- the inquiry form -----------------------------------------------------------------

TEST(InquiryPage, HostileValuesStayInert) {
  std::string page = postFormPage("https://h.example/f?a=1&b=\"2\"",
                                  {{"entry_model", "\"><script>alert(1)</script>"}, {"entry_os", "a'b&c<d"}});
  EXPECT_EQ(page.find("<script>alert"), std::string::npos);
  // Each character is escaped once. If quotes were replaced before '&' in separate passes, the '&'
  // of &quot; would be escaped again and show up as &amp;quot;.
  EXPECT_NE(page.find("value=\"&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\""), std::string::npos);
  EXPECT_NE(page.find("value=\"a&#39;b&amp;c&lt;d\""), std::string::npos);
  EXPECT_NE(page.find("action=\"https://h.example/f?a=1&amp;b=&quot;2&quot;\""), std::string::npos);
  EXPECT_NE(page.find("method=\"post\""), std::string::npos);
}

TEST_F(DeviceTest, TheInquiryScreenOpensTheFormAndCloses) {
  device("Android Linux", "Linux", "ro.product.model=<b>x</b>\nro.build.version.release=14\n");
  // The stage takes ownership of the screen, and the reference stays usable because the screen
  // remains on the stage throughout the test.
  auto& screen = static_cast<InquiryScreen&>(stage->addEffect(std::make_unique<InquiryScreen>()));
  stage->drain();
  EXPECT_EQ(screen.currentLabel(), "stay");
  EXPECT_EQ(screen.find("ok_btn"), nullptr) << "a closed screen takes no tap";
  screen.gotoAndStop("on");
  stage->drain();
  // Opening the screen switches the game state, and both ways of closing it must put sonota back.
  EXPECT_EQ(root().game_joutai, GameJoutai::sonota_toiawase);
  EXPECT_EQ(screen.find("caption")->currentLabel(), "ja");

  urls.clear();
  ASSERT_TRUE(pressButton(*screen.find("ok_btn")));
  stage->drain();
  EXPECT_EQ(root().game_joutai, GameJoutai::sonota);
  EXPECT_EQ(screen.currentLabel(), "stay");
  ASSERT_EQ(urls.size(), 1u);
  ASSERT_EQ(urls[0].rfind("file://", 0), 0u);
  std::string page = slurp(urls[0].substr(7));
  EXPECT_NE(page.find("action=\"http://www.tamsu.example/inquiry/game/form.php\""), std::string::npos);
  EXPECT_NE(page.find("name=\"entry_model\" value=\"&lt;b&gt;x&lt;/b&gt;\""), std::string::npos);
  EXPECT_NE(page.find("name=\"entry_os\" value=\"Android14\""), std::string::npos);

  // The caption is chosen as the screen opens, so the new language shows after it is closed and
  // opened again.
  root().lang_i = "en";
  screen.gotoAndStop("on");
  stage->drain();
  EXPECT_EQ(screen.find("caption")->currentLabel(), "en");
  ASSERT_TRUE(pressButton(*screen.find("cancel_btn")));
  EXPECT_EQ(root().game_joutai, GameJoutai::sonota);
  stage->tick();
  EXPECT_EQ(audio.events().back().name, "f_push");
  expectClean();
}

}  // namespace
}  // namespace velk::testing
