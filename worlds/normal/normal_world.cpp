#include "worlds/normal/normal_world.h"

#include "worlds/normal/finale/finale_root.h"
#include "core/game_texts.h"

#include "worlds/normal/boss.h"
#include "worlds/normal/castle.h"
#include "worlds/normal/forest.h"
#include "worlds/normal/harbour.h"
#include "worlds/normal/landscape.h"
#include "worlds/normal/rock.h"
#include "worlds/normal/sea.h"
#include "worlds/normal/stairs.h"
#include "worlds/normal/tower.h"

namespace velk {

NormalWorld::NormalWorld(Maker makeHero) : World(1) {
  setLook("normal.world");
  place<ForestElement>("p1", 1, 1);
  place<StairsElement>("p2", 1, 1);
  place<StairsMaxStage>("p2_max", 1, 1);
  place<HarbourElement>("p3", 1, 1);
  place<RockElement>("p4", 1, 1);
  place<TreasureElement>("p5", 1, 1);
  place<CastleElement>("p6", 1, 1);
  place<SeaElement>("p7", 1, 1);
  place<TowerElement>("p8", 1, 1);
  place<Settlers>("imin", 1, 1);
  place<Landscape>("boss", 1, 1);
  place<MinionGroup>("zako", 1, 1);
  if (makeHero) placeWith("player", 1, 1, At{}, std::move(makeHero));
  placeRoundParts();
}

std::optional<Point> NormalWorld::elementSpot(int k) const {
  // Each element's fixed place: forest bottom left, stairs on the cliff,
  // harbour bottom right, rock and chest on the road, castle top left, sea on
  // the right, tower by the ditch.
  static constexpr Point spots[] = {{80, 440}, {405, 195}, {420, 465}, {300, 410},
                                    {330, 460}, {100, 230}, {440, 300}, {360, 290}};
  if (k < 1 || k > 8) return std::nullopt;
  return spots[k - 1];
}

World::EndingLines NormalWorld::endingLines(const std::string& ending) const {
  const FinaleRoot& r = finaleRoot(const_cast<NormalWorld&>(*this));
  const std::string& lang = r.lang_i;
  auto text = [&](const std::string& key) -> const std::string& { return gameText(key, lang); };
  EndingLines out;
  for (const auto& step : r.finale_route) {
    if (!out.route.empty()) out.route += text("route.arrow");
    const std::string& caption = text("route." + step);
    out.route += caption.empty() ? step : caption;
  }
  out.route = text("board.route") + (out.route.empty() ? text("route.none") : out.route);

  out.had = fillText(text("had.status"), {{"lvl", r.lvl_i.text()},
                                          {"att", std::to_string(r.kougeki_i)},
                                          {"def", std::to_string(r.bougyo_i)},
                                          {"heart", std::to_string(r.heart)},
                                          {"full", std::to_string(r.heart_full)}});
  for (auto [has, key] : {std::pair{r.orb_ok, "had.orb"}, std::pair{r.densetsu_ken, "had.sword"},
                          std::pair{r.densetsu_yoroi, "had.armour"}, std::pair{r.item_key != 0, "had.key"},
                          std::pair{r.item_bomb != 0, "had.bomb"}})
    if (has) out.had += text("had.separator") + text(key);
  out.had = text("board.had") + out.had;

  if (ending == "cong") {
    out.cause = text("cause.cong");
  } else if (ending == "panda_over") {
    out.cause = text("cause.panda");
  } else {
    // The fight the hero fell in is the last one on the way.
    std::string who;
    for (const auto& step : r.finale_route)
      if (step.find("minion") != std::string::npos || step == "boss") who = text("route." + step);
    out.cause = who.empty() ? text("cause.fell_unknown") : fillText(text("cause.fell"), {{"who", who}});
  }
  return out;
}

void NormalWorld::cue(int frame) {
  if (frame != 1) return noCue();
  // The world is framed above the hero's status strip, centred; its sky,
  // grass and sea reach out to the screen's sides. Its rest position is
  // recorded from here.
  scaleX = scaleY = kFrameScale;
  x = 240 * (1 - kFrameScale);
  World::cue(1);
}

}  // namespace velk
