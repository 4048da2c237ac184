// The secret world's own elements and the clips they send, by instance name.
#include "round/velk_orb.h"
#include "worlds/secret/cloud.h"
#include "worlds/secret/cloud_shadow.h"
#include "worlds/secret/creatures.h"
#include "worlds/secret/cutin.h"
#include "worlds/secret/duel.h"
#include "worlds/secret/egg.h"
#include "worlds/secret/iceberg.h"
#include "worlds/secret/poison_swamp.h"
#include "worlds/secret/secret_hero.h"
#include "worlds/secret/secret_world.h"
#include "worlds/secret/sky.h"
#include "worlds/secret/volcano.h"

namespace velk {

// Returns makers, not clips: each call of a maker builds a new clip, so nothing is shared between
// worlds built from the same table. The keys must match the names SecretWorld's constructor asks
// for, since a key it does not ask for is never placed. Drawing order comes from that constructor,
// not from the order here.
SecretWorldParts secretWorldParts() {
  SecretWorldParts parts;
  // The poison swamp, the iceberg and the volcano with the clips they send.
  parts.elements[0] = [] { return std::make_unique<PoisonSwamp>(); };
  // The index is one below the element number: this is element 2, which the constructor places at
  // the LU corner.
  parts.elements[1] = [] { return std::make_unique<Iceberg>(); };
  parts.elements[2] = [] { return std::make_unique<Volcano>(); };
  parts.pieces["shimikomi"] = [] { return std::make_unique<PoisonSoak>(); };
  parts.pieces["doku_hand"] = [] { return std::make_unique<PoisonHand>(); };
  parts.pieces["uzumaki"] = [] { return std::make_unique<Whirlpool>(); };
  parts.pieces["kaen"] = [] { return std::make_unique<FlameBoy>(); };
  // The cloud with the sky, and the egg with its creatures and cut-in scenes.
  parts.elements[3] = [] { return std::make_unique<Cloud>(); };
  // Element 5 stands at the RD corner, where the constructor also places `lilliput`, `cyclops` and
  // `bomboy`.
  parts.elements[4] = [] { return std::make_unique<Egg>(); };
  parts.pieces["kumo_kage"] = [] { return std::make_unique<CloudShadow>(); };
  parts.pieces["inazuma"] = [] { return std::make_unique<LightningField>(); };
  parts.pieces["sora"] = [] { return std::make_unique<Sky>(); };
  parts.pieces["tsukikumo"] = [] { return std::make_unique<MoonCloudArrival>(); };
  parts.pieces["lilliput"] = [] { return std::make_unique<Lilliputians>(); };
  parts.pieces["cyclops"] = [] { return std::make_unique<Cyclops>(); };
  parts.pieces["bomboy"] = [] { return std::make_unique<BombBoy>(); };
  parts.pieces["bakudan"] = [] { return std::make_unique<Bombs>(); };
  parts.pieces["ya"] = [] { return std::make_unique<Arrows>(); };
  parts.pieces["anime_lilliput"] = [] { return std::make_unique<LilliputCutIn>(); };
  parts.pieces["anime_cyclops"] = [] { return std::make_unique<CyclopsCutIn>(); };
  parts.pieces["anime_bomboy"] = [] { return std::make_unique<BombBoyCutIn>(); };
  parts.pieces["anime_sogeki"] = [] { return std::make_unique<BottleShotCutIn>(); };
  parts.pieces["anime_sogeki2"] = [] { return std::make_unique<FlaskShotCutIn>(); };
  parts.pieces["anime_yuusha_zako"] = [] { return std::make_unique<MinionKickCutIn>(); };
  parts.pieces["anime_saigo"] = [] { return std::make_unique<FinalBlowCutIn>(); };
  parts.pieces["anime_akushu"] = [] { return std::make_unique<HandshakeCutIn>(); };
  // The finale: the hero, the devil with its duel forms, the bear's nose.
  parts.pieces["yuusha"] = [] { return std::make_unique<SecretHero>(); };
  parts.pieces["boss"] = [] { return std::make_unique<DuelDevil>(); };
  parts.pieces["kumachan_hana"] = [] { return std::make_unique<BearNose>(); };
  // A field of its own because the world does not place the moon itself; it hands this maker to
  // FarMountains.
  parts.moon = [] { return std::make_unique<Moon>(); };
  parts.pieces["velk"] = [] {
    // The orb receives a maker for its stained face, not a finished clip, so the face is built
    // only when that maker is called.
    return std::make_unique<SecretVelkOrb>([] { return std::make_unique<PoisonStainedFace>(); });
  };
  return parts;
}

// Delegates to the constructor that takes parts, so the game's world and one built from a test's
// parts share the same layout and labels. Being defined here, it leaves secret_world.cpp without a
// need for the element headers.
SecretWorld::SecretWorld() : SecretWorld(secretWorldParts()) {}

}  // namespace velk
