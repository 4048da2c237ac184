/*
 * Builds the root clip of the game and drives it by frames. The constructor places the screens,
 * panels, dialogs and players on the frames they span, and cue() runs the code that belongs to
 * each frame. Start-up measures the screen and picks the language, initialise() opens the save
 * stores and sets the start values, and the title cue connects the focus and touch handlers. Code
 * that needs the stores must therefore run after initialise(). The rest finds the root from a
 * clip, swaps the platform services and switches language or frame rate.
 */
#include "game/game_root.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "collection/capsule_screen.h"
#include "collection/coins.h"
#include "core/curtain.h"
#include "core/dialogs.h"
#include "core/footer.h"
#include "core/frame_rate.h"
#include "core/how_to.h"
#include "core/letterbox.h"
#include "core/save_store.h"
#include "core/sound.h"
#include "core/splash.h"
#include "core/title.h"
#include "core/ui_parts.h"
#include "online/comm_indicator.h"
#include "online/download_screen.h"
#include "online/transfer_screen.h"
#include "online/sign_up.h"
#include "platform/game_services.h"
#include "platform/games_button.h"
#include "platform/inquiry_screen.h"
#include "platform/links.h"
#include "platform/score_panel.h"
#include "platform/sharing.h"
#include "round/falling_panel.h"
#include "round/hero_status.h"
#include "round/panel_bar.h"
#include "runtime/audio.h"
#include "runtime/sqlite_store.h"
#include "runtime/stage.h"
#include "worlds/coexistence/coexistence_world.h"

namespace velk {

namespace {

// The constructor and the setters fall back on these two, so signUp_ and sharing_ point at an
// object even when no service is given.
NoSignUp noSignUp;
NoSharing noSharing;

constexpr int kAll = GameRoot::kFrames;

// The root the last gameRoot() on this thread found, by its uid (unique over
// the process): nearly every call comes from the clips of the same game.
thread_local uint64_t lastRootUid = 0;
thread_local GameRoot* lastRoot = nullptr;

// --- the screens the footer hosts -----------------------------------------------
// The capsule draw, the data transfer and its receiving side, and the inquiry,
// in the order they lie over one another.
template <class Screen>
Footer::HostedScreen hostedScreen(const char* name) {
  // Passes a factory rather than a finished clip, which leaves the moment of building the screen
  // to the footer.
  return {name, []() -> std::unique_ptr<Clip> { return std::make_unique<Screen>(); }};
}

std::vector<Footer::HostedScreen> footerScreens() {
  return {hostedScreen<CapsuleScreen>("gacha_all"), hostedScreen<TransferScreen>("hikitsugi"),
          hostedScreen<ReceiveScreen>("uketori"), hostedScreen<InquiryScreen>("toiawase")};
}

}  // namespace

// The clip must already hang under a GameRoot. For any other top clip this prints the clip's class
// and path and aborts the process, so there is no failure value to check.
GameRoot& gameRoot(Clip& c) {
  Clip& top = c.rootClip();
  // A matching uid spares the dynamic_cast. A clip of another game on the same thread fails the
  // comparison, is looked up in full and then takes over the cache.
  if (lastRoot && top.uid() == lastRootUid) return *lastRoot;
  auto* r = dynamic_cast<GameRoot*>(&top);
  if (!r) {
    std::fprintf(stderr, "velk: %s at '%s' is not under the game's root\n", c.className().c_str(),
                 c.path().c_str());
    std::abort();
  }
  lastRootUid = top.uid();
  lastRoot = r;
  return *r;
}

GameRoot::GameRoot(GameEnv env)
    : Clip(kFrames),
      env_(std::move(env)),
      signUp_(&noSignUp),
      gameServices_(&ownGameServices()),
      links_(&ownLinks()),
      sharing_(&noSharing) {
  label("title", kTitleFrame);
  label("retry", kRetryFrame);
  label("retry_himitsu", kRetryHimitsuFrame);
  label("retry_kyouzon", kRetryKyouzonFrame);

  installStageWorlds();
  soundRoot_ = this;
  // The env parameter was moved from in the initialiser list, so its values are read from env_
  // here and below.
  audio = env_.audio;
  // S_iroiro is read when a setting is saved, not when this lambda is made, because the stores are
  // opened only in initialise().
  saveSetting = [this](const std::string& key, bool value) { save_F(S_iroiro, key, value); };

  // The title screen.
  place<Button>("title_btn", kTitleFrame, kTitleFrame, At{}, std::string("title.start"), Rect{0, 0, 480, 560});
  place<TitleLowerGroup>("title_shita", kTitleFrame, kTitleFrame, At{0, 800});

  // The stage pieces, rebuilt by every stage label (absent on the label frames).
  // The world comes from makeWorld; a stage it gives none for is reported and
  // rests on an empty clip.
  for (int rest : {kNormalFrame, kSecretFrame}) {
    std::string mode = rest == kNormalFrame ? "tsuujou" : "himitsu";
    // The factory can run after this loop has moved on, so it holds its own copy of mode. It also
    // tests makeWorld at each run, and a null world is treated like a missing maker.
    placeWith("all", rest, rest, At{}, [this, mode]() -> std::unique_ptr<Clip> {
      if (makeWorld)
        if (auto world = makeWorld(mode)) return world;
      if (Stage* s = stage()) s->diagnostics().report(DiagKind::StageWithoutWorld, "no world for the stage " + mode);
      return std::make_unique<Clip>();
    });
  }
  // The hero status spans the normal stage's label frame too: its set-up draws it.
  place<HeroStatusPanel>("yuusha_st", kRetryFrame, kNormalFrame, At{0, 486});
  // Both stages use the same instance names on different frames, so a lookup of "panel", "touka"
  // or "yazirushi" reaches the piece of the stage now shown. The coexistence frame places none of
  // the three, so code that can run there has to allow for their absence.
  place<NormalPanelBar>("panel", kNormalFrame, kNormalFrame, At{0, 560});
  place<SecretPanelBar>("panel", kSecretFrame, kSecretFrame, At{0, 560});
  place<NormalFallingPanel>("touka", kNormalFrame, kNormalFrame);
  place<SecretFallingPanel>("touka", kSecretFrame, kSecretFrame);
  place<NormalStartArrow>("yazirushi", kNormalFrame, kNormalFrame, At{240, 520});
  place<SecretStartArrow>("yazirushi", kSecretFrame, kSecretFrame, At{240, 520});
  place<CoexistenceWorld>("all", kCoexistenceFrame, kCoexistenceFrame);

  // What works across stage changes spans every frame.
  place<Footer>("footer", 1, kAll, At{}, footerScreens());
  place<CoinDisplay>("coin_all", 1, kAll);
  place<ScorePanel>("score_all", 1, kAll, At{480, 0});
  place<GamesButton>("GooglePlay_btn", kTitleFrame, kTitleFrame, At{60, 96});
  place<FrameRateMeter>("fps_check", 1, kAll);
  place<EffectsPlayer>("s_se", 1, kAll);
  place<MusicPlayer>("s_bgm", 1, kAll);
  place<SplashScreen>("splash", kInitFrame, kInitFrame);
  place<Curtain>("maku", 1, kAll);
  place<CoinGetPanel>("coin_get_panel", 1, kAll);
  place<ExitDialog>("exit_dialog", 1, kAll);
  place<ReturnToTitleDialog>("title_dialog", 1, kAll);
  place<MessageDialog>("error_dialog", 1, kAll);
  place<MessageDialog>("ok_dialog", 1, kAll);
  place<CommIndicator>("tsuushin_chu", 1, kAll);
}

GameRoot::~GameRoot() {
  // Leaves no pointer to a dead root in this thread's cache. A later root has a uid of its own, so
  // it cannot match the old entry either.
  if (lastRoot == this) lastRoot = nullptr;
}

// Passing null to one of these setters brings back the built-in service. The root does not take
// ownership, so a service passed in must outlive the root or be replaced before it is destroyed.
void GameRoot::setSignUp(SignUpService* s) { signUp_ = s ? s : &noSignUp; }
void GameRoot::setGameServices(GameServices* s) { gameServices_ = s ? s : &ownGameServices(); }
void GameRoot::setLinks(ExternalLinks* s) { links_ = s ? s : &ownLinks(); }
std::string GameRoot::applicationVersion() { return links_->GetApplicationVersion(); }
void GameRoot::setSharing(Sharing* s) { sharing_ = s ? s : &noSharing; }

// The retry frames only do set-up and let the timeline run on, while the init, title and stage
// frames call hold() to rest there. A frame without a case goes to noCue().
void GameRoot::cue(int frame) {
  switch (frame) {
    case kStartUpFrame:
      startUp();
      break;
    case kInitFrame:
      initialise();
      hold();
      break;
    case kTitleFrame:
      titleCue();
      hold();
      break;
    case kRetryFrame:
      game_joutai = GameJoutai::tsuujou;
      normal_setup_F();
      break;
    case kNormalFrame:
      game_joutai = GameJoutai::tsuujou;
      // On the very first visit the how-to pages open before the round
      // begins; the intro runs beneath them.
      if (S_iroiro && !S_iroiro->getBool("how_to_shoki")) {
        // The flag is saved as soon as the pages open, not when they close, so leaving the game in
        // the middle of them still counts as having seen them.
        at("footer.how_to").gotoAndStop("on");
        save_F(S_iroiro, "how_to_shoki", true);
      }
      hold();
      break;
    case kRetryHimitsuFrame:
      secret_setup_F();
      break;
    case kSecretFrame:
      game_joutai = GameJoutai::himitsu;
      hold();
      break;
    case kRetryKyouzonFrame:
      coexistence_entry_F();
      break;
    case kCoexistenceFrame:
      hold();
      break;
    default: noCue();
  }
}

// --- start-up -------------------------------------------------------------------

void GameRoot::startUp() {
  S_ww = static_cast<int>(stage()->width());
  S_hh = static_cast<int>(stage()->height());
  f_ww = env_.f_ww;
  f_hh = env_.f_hh;
  // A stage 480 wide on a screen 960 wide gives 2. A stage without a size gives 0 instead of a
  // division by zero.
  wwScale = S_ww > 0 ? f_ww / S_ww : 0;
  hhScale = S_hh > 0 ? f_hh / S_hh : 0;
  LetterboxOffsets o = letterboxOffsets(S_ww, S_hh, f_ww, f_hh);
  kakushukuSlideX = o.x;
  kakushukuSlideY = o.y;
  if (f_ww <= 0 || f_hh <= 0)
    stage()->diagnostics().trace("start-up: the screen reports no size; no letterbox offsets");
  set_lang_F(languageCode(env_.systemLanguage));
  if (audio) audio->setAmbient(true);
  GameService_Init();
}

void GameRoot::initialise() {
  // In this state back_key_F() does nothing of its own beyond asking the game services, so a key
  // pressed before the title cue sets title_gamen opens no dialog.
  game_joutai = GameJoutai::kinshi;
  stage()->listenStage(*this, StageEvent::BackKey, [this](const StageEventInfo&) { back_key_F(); });

  // Start values.
  game_id = "tamsu037";
  mode_i = GameMode::title;
  fps_org = fps_i = fps_normal;
  now_fps = fps_normal;
  now_bgm = "lvl0";
  panel_i = panel_tsuujou;
  mc_array.clear();
  junban.clear();
  t_max_i = 0;
  game_owari = cong_kara = kuma_chan = gacha_on = false;
  velkchu = 0;
  txt_color_normal = 0x8A8A8A;
  txt_color_new_world = 0x515151;
  yazirushi_zumi_tsuujou = yazirushi_zumi_himitsu = false;
  tsuushin_game_finish = false;
  tweet_ok = 0;
  event_flg = 0;
  storeURL_velk = "https://play.google.com/store/apps/details?id=jp.pelinor.velk";
  storeURL_velkCube_android_ja = "https://play.google.com/store/apps/details?id=jp.pelinor.velkcube&hl=ja";
  storeURL_velkCube_android_en = "https://play.google.com/store/apps/details?id=jp.pelinor.velkcube&hl=en";

  // The local stores, from the front end's opener.
  std::shared_ptr<StoreOpener> opener = env_.stores;
  // An opener from the front end wins over memoryStores. With neither, the stores are SQLite files
  // in dataDir, or in the default directory when dataDir is empty.
  if (!opener && env_.memoryStores) opener = std::make_shared<MemoryStoreOpener>();
  if (!opener)
    opener = std::make_shared<SqliteStoreOpener>(env_.dataDir.empty() ? defaultDataDir() : env_.dataDir);
  auto open = [&](const char* name) {
    std::unique_ptr<Store> s = opener->open(name, &stage()->diagnostics());
    if (!s) {
      stage()->diagnostics().trace(std::string("save store \"") + name +
                                   "\" cannot be opened; this run keeps it in memory only");
      // The fallback means open() does not hand back null for a store that failed: the game can
      // play on, but what it saves there is lost at exit.
      s = Store::inMemory(name);
    }
    return s;
  };
  iroiro_ = open(kStoreIroiro);
  gacha_ = open(kStoreGacha);
  // iroiro_ and gacha_ own the stores, and these are plain pointers into them. Replacing an owner
  // means setting its pointer again.
  S_iroiro = iroiro_.get();
  S_gacha = gacha_.get();
  shoki_all_F();
}

void GameRoot::titleCue() {
  signUp().ReqSignUp();
  game_joutai = GameJoutai::title_gamen;
  stage()->listenStage(*this, StageEvent::Deactivate, [this](const StageEventInfo&) { deactivate_F(); });
  stage()->listenStage(*this, StageEvent::TouchDown, [this](const StageEventInfo&) { activate_F(); });
  // Zero tells activate_F() that no saved sound settings wait to be restored, so touches pass
  // without effect until deactivate_F() sets it to 1.
  event_flg = 0;

  gacha_open_ready = false;
  gacha_chu = false;
  colorArr.clear();
  meido_p23 = -0.6;
  meido_p40 = -0.6;
  meido_p20 = -0.6;
  meido_p30 = 0;
  meido_p51 = -0.6;
  meido_p52 = -0.6;
  meido_p58 = 0;
  meido_p59 = -0.6;
  wakimichi_nokori = 0;
  CoinGetLiquid = false;
  yazirushi_zumi_tsuujou = false;
  yazirushi_zumi_himitsu = false;

  at("title_btn").listen([this] { click_title_F(); });
}

void GameRoot::click_title_F() { GameStart(); }

void GameRoot::GameStart() {
  // Listening stops before the curtain starts, so a second tap cannot start it again. titleCue()
  // connects the button anew when the title is next entered.
  at("title_btn").stopListening();
  at("maku").gotoAndPlay("on");
}

// Reduces a system locale name to the code the game uses. "ja_JP.UTF-8" is cut at the dot and
// becomes "ja-jp", then "ja"; "fr_CA" gives "fr"; an empty name, "C" and "POSIX" give "en".
std::string CoreState::languageCode(std::string_view system) {
  std::string code;
  for (char c : system) {
    if (c == '.' || c == '@') break;  // "ja_JP.UTF-8", "sr@latin"
    code += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  std::string lang = code.substr(0, code.find('-'));
  if (lang.empty() || lang == "c" || lang == "posix") return "en";
  if (lang == "ja") return "ja";
  // Chinese alone keeps its region, put back into capitals: "zh_TW" becomes "zh-tw" and then
  // "zh-TW". A bare "zh" has nothing after the language and falls through to the plain code.
  if (lang == "zh" && code.size() > 3) return "zh-" + [&] {
    std::string region = code.substr(3);
    for (auto& ch : region) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return region;
  }();
  return lang;
}

namespace {

// Walks the whole tree below c, children included, even where c itself has no language frames.
void showLanguage(Clip& c, bool ja) {
  int jaFrame = c.frameOf("ja"), enFrame = c.frameOf("en");
  if (jaFrame > 0 && enFrame > 0) {
    int f = c.currentFrame();
    // A clip resting on some other frame, such as a closed one, is left there; switching it would
    // bring it into view.
    if (f == jaFrame || f == enFrame) c.gotoAndStop(ja ? "ja" : "en");
    // Showing the current page again lets it follow the new language without losing the reader's
    // place.
    if (auto* pages = dynamic_cast<HowToPages*>(&c)) pages->showPage(pages->page());
  }
  for (const auto& child : c.children()) showLanguage(*child, ja);
}

}  // namespace

// An empty code means Japanese here, unlike in languageCode(), which answers "en" for an empty
// system name. Only clips now in the tree are switched.
void GameRoot::set_lang_F(const std::string& lang) {
  lang_i = lang.empty() ? "ja" : lang;
  if (stage()) stage()->setTextLanguage(lang_i);
  showLanguage(*this, japanese());
}

void GameRoot::skip_off_F() {
  at("footer.f_skip").gotoAndStop("off");
  // fps_org is the rate to come back to and fps_i the one in force, so both fps_i and the stage
  // must be set back together.
  fps_i = fps_org;
  stage()->setFrameRate(fps_org);
}

// Sets the base rate and the current one alike, so a different rate in force ends here, though the
// skip button keeps its frame. It may be called before the root has a stage, when only the fields
// change.
void GameRoot::set_fps_org_F(unsigned rate) {
  fps_org = rate;
  fps_i = rate;
  if (stage()) stage()->setFrameRate(rate);
}

void GameRoot::GameService_UnlockAchievement(const std::string& id) { gameServices().unlockAchievement(id); }

}  // namespace velk
