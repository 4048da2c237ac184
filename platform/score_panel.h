// The score panel (root instance `score_all`, top right): the total score
// `score_i` and the share button `tweet_btn` with the share mark `t_bird`
// and its plate `panel`.
//
// Timeline:
//   1 first cue; 10 "stay" (score only)
//   11 "hikaeme_on" … 36 up (modest); 37 "hikaeme_off" … 46 back to "stay"
//   47 "hakkiri_on" … 63 up (prominent); 64 "hakkiri_off" … 77 back to "stay"
//   78 "coin_get_on" … 94 up (prominent, with today's coin reward);
//   95 "coin_get_off" … 108 back to "stay"
#pragma once

#include <cstdint>
#include <string>

#include "runtime/clip.h"

namespace velk {

class PlatformRoot;

// What the share message is made of.
struct ShareFacts {
  std::string lang = "ja";
  std::string mode = "tsuujou";  // mode_i
  bool capsuleOpen = false;      // gacha_on of the root
  unsigned pictures = 0;         // local_G_get_i
  bool roundOver = false;        // game_owari
  bool panda = false;            // panda_ok
  bool bear = false;             // kuma_chan
  unsigned maxPanels = 0;        // t_max_i
  unsigned panels = 8;           // panel_i
  std::string score;             // the score text
};

// The message parts by language.
std::string shareTitle(const std::string& lang);
std::string shareSubText(const ShareFacts& f);
std::string shareScorePart(const std::string& lang, const std::string& score);
// title + "|| " + sub + score + " || " + url + " " + hashtags
std::string composeShareMessage(const std::string& title, const std::string& sub, const std::string& score,
                                const std::string& url, const std::string& hashtags);

class ScorePanel : public Clip {
 public:
  static constexpr int kStay = 10, kHikaemeOn = 11, kHikaemeUp = 36, kHikaemeOff = 37;
  static constexpr int kHakkiriOn = 47, kHakkiriUp = 63, kHakkiriOff = 64;
  static constexpr int kCoinOn = 78, kCoinUp = 94, kCoinOff = 95, kFrames = 108;
  static constexpr uint32_t kColourModest = 0x8A8A8A, kColourProminent = 0x000000, kColourLeaving = 0xD1F0FF;

  ScorePanel();

  int tweet_on = 0;
  bool gacha_on = false;
  std::string t_bun_title, t_bun_sub, t_bun_score, t_bun_url, t_bun_Hashtag, t_bun_all;

  // The capsule screen opens over a prominent button: it leaves and comes
  // back modest.
  void capsuleOpened();
  // The share (a tap on `tweet_btn`).
  void share();
  // The score text's colour (RGB).
  uint32_t scoreColour() const;
  // Whether the share button is kept out of sight under an open dialog, the
  // how-to pages or a panel of the other menu.
  bool covered() const { return covered_; }

 protected:
  void cue(int frame) override;

 private:
  void setScoreColour(uint32_t rgb);
  void cover(bool on);
  bool covered_ = false;
  void up(const char* off);
  void armShare(bool on);
  // The capsule screen sent the button down: it returns modest.
  void backModestIfCapsule();
  ShareFacts facts();
};

// The share mark: ignores taps and rests at "stay".
class ShareMark : public Clip {
 public:
  ShareMark();

 protected:
  void cue(int frame) override;
};

// The plate behind the share button, resting at "stay".
class SharePlate : public Clip {
 public:
  SharePlate();
};

// A short notice over the stage ("saved", …) that fades and removes itself.
class ShareNotice : public Clip {
 public:
  explicit ShareNotice(std::string text);
  static constexpr int kFrames = 48;

 protected:
  void cue(int frame) override;
};

// Shows a notice on the root's stage (nothing without one).
void showShareNotice(PlatformRoot& root, const std::string& text);

// The root's control of the share button (tweet_on_F, tweet_off_F): offered
// in a form ("hikaeme", "hakkiri"; any other is reported and offers nothing),
// withdrawn.
void offerShareButton(PlatformRoot& root, const std::string& form);
void withdrawShareButton(PlatformRoot& root);

}  // namespace velk
