/*
 * Drives one slot of the bar through its round: it waits for a tap, squashes and lifts its panel,
 * hands over to the falling panel and later shows its placement number and level. tap_F records
 * the placement on the root and in the bar and locks the other free slots. Frame cues do the rest,
 * with slotPanelPose giving the panel's shape from the frame number alone.
 */
#include "round/panel_slot.h"

#include <vector>

#include "round/round_root.h"
#include "core/ui_parts.h"
#include "round/panel_bar.h"
#include "round/round_util.h"

namespace velk {

SlotPanel::SlotPanel(int k, bool secret) : Clip(1) {
  place<SlotPanelFace>("p", 1, 1, At{}, k, secret);
}

SlotPanelFace::SlotPanelFace(int k, bool secret) : Clip(2) {
  setLook((secret ? "slot.panel.himitsu.p" : "slot.panel.p") + std::to_string(k));
  label("max", 2);
}

void SlotPanelFace::cue(int frame) {
  // Without the hold the face would play on into "max".
  if (frame == 1) hold();
  else noCue();
}

namespace {

// Touch-ignoring pictures of the slot.
std::unique_ptr<Clip> still(std::string look) {
  auto c = std::make_unique<Picture>(std::move(look));
  c->mouseEnabled = false;
  return c;
}

}  // namespace

SlotPose slotPanelPose(int frame) {
  // The press: a squash that springs back within a few frames of the tap.
  static constexpr SlotPose kPress[] = {{1.14, 0.80, 5}, {1.08, 0.90, 3}, {0.96, 1.05, -1}, {1.0, 1.0, 0}};
  if (frame >= PanelSlot::kGo && frame < PanelSlot::kGo + 4) return kPress[frame - PanelSlot::kGo];
  // The lift: out of the bar to where the falling panel takes it over.
  if (frame >= PanelSlot::kLiftStart && frame < PanelSlot::kLiftEnd) {
    // The + 1 makes the first lift frame move already and brings t to 1 on the last frame before
    // kLiftEnd. The ease slows towards the end: t = 0.5 gives 0.75 of the way.
    double t = double(frame - PanelSlot::kLiftStart + 1) / (PanelSlot::kLiftEnd - PanelSlot::kLiftStart);
    double ease = 1 - (1 - t) * (1 - t);
    double s = 1 + (PanelSlot::kLiftScale - 1) * ease;
    return {s, s, PanelSlot::kLiftY * ease};
  }
  return {};
}

PanelSlot::PanelSlot(int k, bool secret) : Clip(kFrames), k_(k) {
  setLook("slot");
  label("on", 2);
  label("kinshi", 20);
  label("on_stay", kOnStay);
  label("go", kGo);
  label("finish", kFinish);
  std::string n = std::to_string(k);
  placeWith("blink", 1, kFrames, At{}, [n] { return still("slot.blink.p" + n); });
  placeWith("big", 1, kFrames, At{}, [n] { return still("slot.big.p" + n); });
  place<SlotPanel>("panel", 1, kFrames, At{}, k, secret);
  place<PlainText>("junban_txt", 1, kFrames, At{0, -45}, std::string(), 17.0, 0xff303030u, TextField::Align::Centre);
  place<PlainText>("lvl_txt", 1, kFrames, At{0, 30}, std::string(), 14.0, 0xff303030u, TextField::Align::Centre);
  place<Button>("p_btn", kOnStay, 32, At{}, std::string(), Rect{-28, -28, 56, 56});
}

void PanelSlot::showPose(int frame) {
  Clip* face = child("panel");
  if (!face) return;
  SlotPose p = slotPanelPose(frame);
  face->scaleX = p.scaleX;
  face->scaleY = p.scaleY;
  face->y = p.y;
}

void PanelSlot::tap_F() {
  auto& r = roundRoot(*this);
  // One tap per turn, whatever the timing: the handler goes with the first.
  if (Clip* b = child("p_btn")) b->stopListening();
  // Only a slot still marked 1 may be placed; others leave here without changing the round.
  if (r.ppp(k_) != 1) return;
  auto* bar = dynamic_cast<PanelBar*>(parent());

  r.se_F("slow");
  r.clip().at("footer.f_skip").gotoAndStop("on");
  // Set before the loop below, which locks the slots still at 1; otherwise this one would be
  // locked too.
  r.ppp(k_) = 0;
  r.d_name = name();
  r.panel_zumi_i += 1;
  if (bar) bar->junban_array.push_back(name());
  r.junban.push_back(name());
  if (bar)
    for (int j = 1; j <= static_cast<int>(r.panel_i); ++j)
      if (r.ppp(j) == 1) bar->at(slotName(j)).gotoAndStop("kinshi");
  if (r.how_to_on == 1) r.clip().at("footer.how_to").gotoAndPlay("off");
  r.tweet_off_F();
  r.kaihou_panel_F();
  gotoAndPlay("go");
  r.velkchu = 1;
}

void PanelSlot::cue(int frame) {
  auto& r = roundRoot(*this);
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      hold();
      break;
    case 19:
      showPose(frame);
      r.se_F("p_over");
      hold();
      break;
    case kOnStay:
      showPose(frame);
      at("p_btn").listen([this] { tap_F(); });
      hold();
      break;
    case 32:
      // The button's span ends on this frame, so it can still be reached here to drop the
      // listener.
      at("p_btn").stopListening();
      showPose(frame);
      break;
    case kLiftEnd:
      showPose(frame);
      // The falling panel labels its segments by slot name, so this slot's own name picks the
      // segment.
      r.clip().at("touka").gotoAndPlay(name());
      break;
    case 47:
      // Copied into the slot, because the root's counter goes up again with the next slot placed;
      // frame 60 writes this copy.
      panel_zumi_i = r.panel_zumi_i;
      if (auto* t = atAs<TextField>("junban_txt")) t->text = std::to_string(panel_zumi_i);
      break;
    case 53:
      hold();
      break;
    default:
      if (frame >= kGo && frame < kLiftEnd) showPose(frame);
      else noCue();
      break;
    case 60: {
      hold();
      r.se_F("p_over");
      if (auto* t = atAs<TextField>("junban_txt")) t->text = std::to_string(panel_zumi_i);
      const Level& lv = r.m(k_);
      if (auto* t = atAs<TextField>("lvl_txt")) t->text = r.kuma_chan ? "Lv.BEAR" : "Lvl." + lv.text();
      // With kuma_chan set, the slot counts as maxed whatever lv.max says: t_max_i rises and the
      // face turns to "max".
      if (lv.max || r.kuma_chan) {
        r.t_max_i += 1;
        at("panel.p").gotoAndStop("max");
      }
      break;
    }
  }
}

}  // namespace velk
