// The application core's part of the root's state: the screen state, the
// stage and frame-rate fields, the letterbox offsets, the registered clips
// and the local stores with their operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/screen_state.h"
#include "runtime/clip.h"
#include "runtime/store.h"

namespace velk {

struct CoreState {
  // --- display ---------------------------------------------------------------
  int S_ww = 480, S_hh = 800;        // the stage
  double f_ww = 480, f_hh = 800;     // the device's full screen
  double wwScale = 1, hhScale = 1;   // f_ww / S_ww, f_hh / S_hh
  // How far the visible screen reaches beyond the stage on each side (stage
  // pixels); at most one is non-zero.
  double kakushukuSlideX = 0, kakushukuSlideY = 0;

  // --- screen state and stage ------------------------------------------------
  GameJoutai game_joutai = GameJoutai::kinshi;  // what the back key does
  GameMode mode_i = GameMode::title;
  // The player's language: "ja", or another language's code (texts then
  // show in English). Follows the system's language unless the player chose
  // one in the sound panel (stored as "lang").
  std::string lang_i = "ja";
  bool japanese() const { return lang_i == "ja"; }
  // A platform's language name as the game's language code: "ja" for any
  // Japanese, the language (with the region for Chinese: "zh-TW") for the
  // rest, "en" when it names none ("C", "POSIX", "").
  static std::string languageCode(std::string_view system);
  std::string game_id = "tamsu037";

  // --- frame rates -----------------------------------------------------------
  static constexpr unsigned fps_normal = 21;
  static constexpr unsigned fps_secret = 17;
  static constexpr unsigned fps_fff = 60;  // while the player holds skip pressed
  // While skip is pressed for the player by "いつも早送り".
  static constexpr unsigned fps_hayaokuri = 120;
  // A stage rate of a pressed skip (either of the two above).
  static constexpr bool fastForwardRate(double rate) { return rate >= fps_fff; }
  unsigned fps_org = fps_normal;           // the current mode's rate
  unsigned fps_i = fps_normal;             // what now_fps is compared with
  double now_fps = fps_normal;             // measured by the frame-rate meter
  // Running at full rate: decorative random animations start only then.
  bool fullRate() const { return now_fps > static_cast<double>(fps_i) - 1; }

  // --- panels and the round ---------------------------------------------------
  static constexpr unsigned panel_tsuujou = 8;
  static constexpr unsigned panel_himitsu = 5;
  unsigned panel_i = panel_tsuujou;
  std::vector<ClipHandle> mc_array;     // registered clips, stopped by the curtain
  std::vector<std::string> junban;   // placement order of the current round
  unsigned t_max_i = 0;
  bool game_owari = false;
  bool cong_kara = false;
  unsigned velkchu = 0;
  bool kuma_chan = false;
  bool gacha_on = false;
  int how_to_on = 0;  // 1 while the how-to overlay is open (the footer's panel sets it)

  // --- colours of the coin display's texts (RGB) ------------------------------
  uint32_t txt_color_normal = 0x8A8A8A;
  uint32_t txt_color_new_world = 0x515151;

  // --- flags -----------------------------------------------------------------
  bool yazirushi_zumi_tsuujou = false;
  bool yazirushi_zumi_himitsu = false;
  bool tsuushin_game_finish = false;
  int tweet_ok = 0;
  int event_flg = 0;  // 1 between a deactivation and the next touch
  bool back_mae_se = true, back_mae_bgm = true;
  // "いつも早送り" (stored as "itsumo_hayaokuri"): skip is pressed for the
  // player whenever it is offered, every turn and the finale.
  bool itsumo_hayaokuri = false;

  // --- store-page addresses (set at start-up) ----------------------------------
  std::string storeURL_velk;
  std::string storeURL_velkCube_android_ja;
  std::string storeURL_velkCube_android_en;

  // --- the local stores ------------------------------------------------------
  // "iroiro" holds all progress and settings; "gacha" is opened and holds
  // nothing. Both are open from the initialisation cue on.
  Store* S_iroiro = nullptr;
  Store* S_gacha = nullptr;
  unsigned local_score = 0;  // copy of "score_i"

  // Sets the key and flushes the store at once.
  void save_F(Store* store, std::string_view key, StoreValue value);
  // save_F with the value if the key is missing; otherwise nothing.
  void shoki_F(Store* store, std::string_view key, StoreValue value);
  // Removes every key.
  void clear_F(Store* store);
  // A write that reaches the device with the next flush (a round start's fresh
  // order list, the score copy before an upload, download phases).
  void set_unflushed_F(Store* store, std::string_view key, StoreValue value);
  bool flush_F(Store* store);
  // The stored "cong_lvl" (progress level).
  int cong_lvl() const;

  // --- registered clips -------------------------------------------------------
  void mc_push_F(Clip& clip) { mc_array.push_back(clip.handle()); }
};

}  // namespace velk
