// The sound data: loading with its errors, the synthesiser, and the game's
// own sound file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "core/sound.h"
#include "runtime/synth.h"

namespace velk::testing {
namespace {

// Follows sound data from JSON text to samples: loading into a SoundBank, rendering to interleaved
// stereo 16-bit Pcm, and refusing bad input. The GameSounds tests share one bank and one set of
// rendered sounds, made once from the game's own file, and only read them. The synthesiser tests
// load small texts through loadText, render one definition with renderSound and measure it by peak
// level and zero crossings. The loader tests mostly look at the error texts, and where the bank
// held an entry beforehand they check that a refused load left it alone.
SoundBank loadText(const std::string& json) {
  SoundBank bank;
  std::vector<std::string> errors;
  EXPECT_TRUE(loadSoundBankText("t.json", json, bank, errors)) << (errors.empty() ? "" : errors[0]);
  return bank;
}

// Takes both channels together and gives 0 for an empty sound. Samples are widened to int before
// abs, since the magnitude of -32768 does not fit in int16_t.
int peak(const Pcm& p) {
  int m = 0;
  for (int16_t s : p.samples) m = std::max(m, std::abs(static_cast<int>(s)));
  return m;
}

// Upward zero crossings of the left channel per second, over [from, to) frames.
double crossingsPerSecond(const Pcm& p, size_t from, size_t to) {
  // Starts one frame after `from`, because each step looks back at the frame before; with `from`
  // at 0 the index would otherwise run below the start.
  int n = 0;
  for (size_t f = from + 1; f < to; ++f)
    if (p.samples[(f - 1) * 2] < 0 && p.samples[f * 2] >= 0) ++n;
  // Scales the count to a whole second: 44 crossings within kAudioRate / 10 frames give 440. `to`
  // must be greater than `from`.
  return n * double(kAudioRate) / double(to - from);
}

// --- the game's sound file ------------------------------------------------------

struct GameSounds : ::testing::Test {
  // GoogleTest calls this once before the first test of the suite, so the whole file is rendered a
  // single time. If the load fails, the assertion returns early and `rendered` stays null.
  static void SetUpTestSuite() {
    std::vector<std::string> errors;
    bank = new SoundBank;
    ASSERT_TRUE(loadGameSounds(defaultSoundFile(), *bank, errors)) << ::testing::PrintToString(errors);
    rendered = new RenderedSounds(renderAll(*bank));
  }
  static void TearDownTestSuite() {
    delete bank;
    delete rendered;
  }
  // Static because GoogleTest makes a new fixture object for each test, while these have to
  // outlive them all until TearDownTestSuite.
  static SoundBank* bank;
  static RenderedSounds* rendered;
};
SoundBank* GameSounds::bank = nullptr;
RenderedSounds* GameSounds::rendered = nullptr;

TEST_F(GameSounds, EveryNameThePlayersUseHasData) {
  EXPECT_TRUE(checkSoundNames(*bank, "sounds.json").empty());
  // The name check comes first; equal counts then confirm that the bank holds one entry for each
  // name.
  EXPECT_EQ(bank->effects.size(), kEffectNames.size());
  EXPECT_EQ(bank->music.size(), kMusicNames.size() - 1);  // "OFF" is silence
}

TEST_F(GameSounds, EveryEffectIsShortAudibleUnclippedAndEndsSilent) {
  for (const auto& [name, pcm] : rendered->effects) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(pcm.loop);
    EXPECT_GT(pcm.frames(), kAudioRate / 50);      // longer than 20 ms
    EXPECT_LE(pcm.frames(), size_t(kAudioRate) * 2);  // at most 2 s
    EXPECT_GT(peak(pcm), 3000);                     // about -20 dB or louder
    EXPECT_LT(peak(pcm), 32767);                    // never clipped
    // Samples alternate left and right, so size - 2 is the left sample of the last frame.
    EXPECT_LT(std::abs(pcm.samples[pcm.samples.size() - 2]), 200);  // no click at the end
  }
}

TEST_F(GameSounds, EveryMusicIsOneSeamlessLoopOfItsBeats) {
  for (const auto& [name, pcm] : rendered->music) {
    SCOPED_TRACE(name);
    const SoundDef& def = bank->music.at(name);
    EXPECT_TRUE(pcm.loop);
    // Beats over beats per minute, in seconds: 16 beats at tempo 120 last 8 s. The comparison
    // allows one frame for rounding to whole frames.
    double seconds = def.loopBeats() * 60.0 / def.tempo;
    EXPECT_NEAR(double(pcm.frames()), seconds * kAudioRate, 1.0);
    EXPECT_GE(seconds, 4.0);
    EXPECT_GT(peak(pcm), 3000);
    EXPECT_LT(peak(pcm), 32767);
    // The step from the loop's end back to its start is no bigger than the
    // steps inside the tune.
    int inside = 0;
    // Two samples back is the same channel one frame earlier; a distance of one would compare left
    // with right.
    for (size_t i = 2; i < pcm.samples.size(); ++i)
      inside = std::max(inside, std::abs(pcm.samples[i] - pcm.samples[i - 2]));
    // Compares each channel of the first frame with the same channel of the last, at size - 2 for
    // left and size - 1 for right.
    for (int ch = 0; ch < 2; ++ch)
      EXPECT_LE(std::abs(pcm.samples[ch] - pcm.samples[pcm.samples.size() - 2 + ch]), inside);
  }
}

TEST_F(GameSounds, NoTwoEffectsSoundAlike) {
  // Distinct data renders distinct sounds: compare the first 50 ms.
  std::vector<std::pair<std::string, const Pcm*>> all;
  // Binding by reference makes &pcm the address of the element in the map, which lives until the
  // suite is torn down, so no samples are copied.
  for (const auto& [name, pcm] : rendered->effects) all.emplace_back(name, &pcm);
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      const auto& a = all[i].second->samples;
      const auto& b = all[j].second->samples;
      // A twentieth of a second in frames, times two samples a frame. Taking the smallest of the
      // three keeps std::equal inside the shorter sound.
      size_t n = std::min({a.size(), b.size(), size_t(kAudioRate / 20 * 2)});
      // Two effects with the same opening fail here even if they part later on.
      EXPECT_FALSE(std::equal(a.begin(), a.begin() + n, b.begin())) << all[i].first << " and " << all[j].first;
    }
}

// --- the synthesiser -------------------------------------------------------------

TEST(Synth, NotesSoundAtTheirPitch) {
  struct Case {
    const char* note;
    double hz;
  };
  // Covers a natural, a sharp, a flat and a bare number taken as hertz. The others follow equal
  // temperament from A4: C4 lies 9 semitones below, 440 * 2^(-9/12) = 261.63, and Bb3 lies 11
  // below, 233.08.
  for (Case c : {Case{"A4", 440}, Case{"C4", 261.63}, Case{"F#5", 739.99}, Case{"Bb3", 233.08}, Case{"1000", 1000}}) {
    SCOPED_TRACE(c.note);
    auto bank = loadText(std::string(R"({"effects": {"e": {"wave": "sine", "notes": ")") + c.note +
                         R"(:1"}}, "music": {}})");
    const SoundDef& def = bank.effects.at("e");
    ASSERT_EQ(def.voices[0].notes.size(), 1u);
    EXPECT_NEAR(def.voices[0].notes[0].from, c.hz, 0.01);
    Pcm pcm = renderSound(def);
    // Measures from 0.1 s to 0.9 s of the one-second note, away from its attack and release. The
    // extra 2 Hz covers whole-number counting, where one crossing more or less over 0.8 s shifts
    // the result by 1.25 Hz.
    EXPECT_NEAR(crossingsPerSecond(pcm, kAudioRate / 10, kAudioRate * 9 / 10), c.hz, c.hz * 0.01 + 2);
  }
}

TEST(Synth, ASweepMovesFromItsFirstPitchToItsSecond) {
  auto bank = loadText(R"({"effects": {"e": {"wave": "triangle", "notes": "200>800:1"}}, "music": {}})");
  Pcm pcm = renderSound(bank.effects.at("e"));
  // The average over the first tenth would be 230 Hz for a sweep that is linear in hertz and about
  // 214 for one with equal ratios; over the last tenth, 770 and about 747. The bounds below admit
  // either shape, but not a pitch that stands still.
  double early = crossingsPerSecond(pcm, 0, kAudioRate / 10);
  double late = crossingsPerSecond(pcm, kAudioRate * 9 / 10, kAudioRate);
  EXPECT_NEAR(early, 215, 25);
  EXPECT_NEAR(late, 760, 60);
}

TEST(Synth, EveryWaveIsAudibleAndRestsAndStartsPlaceTheNotes) {
  for (const char* wave : {"sine", "square", "triangle", "saw", "noise"}) {
    SCOPED_TRACE(wave);
    auto bank = loadText(std::string(R"({"effects": {"e": {"voices": [{"wave": ")") + wave +
                         R"(", "notes": "r:0.1 A4:0.1", "start": 0.05, "volume": 0.8}]}}, "music": {}})");
    Pcm pcm = renderSound(bank.effects.at("e"));
    // 0.05 s of delay, 0.1 s of rest, 0.1 s of note, then the release.
    EXPECT_NEAR(double(pcm.frames()), 0.3 * kAudioRate, 0.001 * kAudioRate);
    Pcm silent = pcm, sounding = pcm;
    // The delay and the rest together last 0.15 s and must be pure silence. Multiplying by 2 after
    // the cast to size_t keeps the offset on a frame boundary.
    silent.samples.assign(pcm.samples.begin(), pcm.samples.begin() + size_t(0.15 * kAudioRate) * 2);
    // The note sounds from 0.15 s to 0.25 s; this window leaves out 10 ms at either end, where it
    // rises and falls.
    sounding.samples.assign(pcm.samples.begin() + size_t(0.16 * kAudioRate) * 2,
                            pcm.samples.begin() + size_t(0.24 * kAudioRate) * 2);
    EXPECT_EQ(peak(silent), 0);
    EXPECT_GT(peak(sounding), 10000);
  }
}

TEST(Synth, PanPlacesAVoiceBetweenTheChannels) {
  auto bank = loadText(R"({"effects": {"l": {"wave": "sine", "notes": "A4:0.2", "pan": -1},
                                       "c": {"wave": "sine", "notes": "A4:0.2"}}, "music": {}})");
  Pcm l = renderSound(bank.effects.at("l"));
  Pcm c = renderSound(bank.effects.at("c"));
  int left = 0, right = 0;
  // The channels are measured apart, since peak() would merge them. The silent side may still be
  // off by one step from rounding.
  for (size_t f = 0; f < l.frames(); ++f) {
    left = std::max(left, std::abs(int(l.samples[f * 2])));
    right = std::max(right, std::abs(int(l.samples[f * 2 + 1])));
  }
  EXPECT_GT(left, 10000);
  EXPECT_LT(right, 2);
  // Without a "pan" the voice sits in the middle, so both channels must match sample for sample.
  for (size_t f = 0; f < c.frames(); ++f) EXPECT_EQ(c.samples[f * 2], c.samples[f * 2 + 1]);
}

TEST(Synth, AMusicLoopFoldsItsLastNoteOntoItsStart) {
  // One 1-beat note at 60 bpm, held whole, with a long release: the release
  // rings on at the start of the loop.
  auto bank = loadText(R"({"effects": {}, "music": {"m": {"tempo": 60, "voices": [
      {"wave": "sine", "notes": "r:1 A4:1", "gate": 1, "envelope": {"release": 0.5}}]}}})");
  Pcm pcm = renderSound(bank.music.at("m"));
  EXPECT_TRUE(pcm.loop);
  // Two beats at 60 bpm are 2 s. The release would run on to 2.5 s, but the loop keeps its length
  // and the tail lands on its first half second.
  EXPECT_EQ(pcm.frames(), size_t(2 * kAudioRate));
  Pcm head = pcm;
  // The first 0.1 s falls within the opening rest, so only the folded release can be heard there.
  head.samples.assign(pcm.samples.begin(), pcm.samples.begin() + kAudioRate / 10 * 2);
  EXPECT_GT(peak(head), 5000);
}

// --- loading errors --------------------------------------------------------------

TEST(SoundLoader, MalformedDataIsRefusedNamingTheFileAndTheEntry) {
  struct Case {
    const char* what;
    std::string json;
    std::vector<std::string> mentions;
  };
  // A valid entry, so that in the case that uses it the absent "music" is the only mistake.
  const std::string ok = R"("ok": {"wave": "sine", "notes": "A4:0.1"})";
  // Each text holds one mistake, and `mentions` lists the fragments its errors must contain. Notes
  // and voices are counted from 1 in the messages, so in "A4:0.1 H4:0.1" the bad one is note 2.
  std::vector<Case> cases = {
      {"not JSON", R"({"effects": {)", {"t.json", "not valid JSON"}},
      {"top level", R"([1, 2])", {"t.json", "top level"}},
      {"missing music", R"({"effects": {)" + ok + "}}", {"missing \"music\""}},
      {"unknown member", R"({"effects": {}, "music": {}, "voices": 1})", {"unknown member \"voices\""}},
      {"unknown wave", R"({"effects": {"boom": {"wave": "organ", "notes": "A4:1"}}, "music": {}})",
       {"effect \"boom\"", "unknown wave \"organ\""}},
      {"no wave", R"({"effects": {"boom": {"notes": "A4:1"}}, "music": {}})", {"effect \"boom\"", "missing \"wave\""}},
      {"bad pitch", R"({"effects": {"boom": {"wave": "sine", "notes": "A4:0.1 H4:0.1"}}, "music": {}})",
       {"effect \"boom\"", "note 2 \"H4:0.1\"", "unknown pitch \"H4\""}},
      {"bad sweep end", R"({"effects": {"boom": {"wave": "sine", "notes": "A4>Q:0.1"}}, "music": {}})",
       {"unknown pitch \"Q\""}},
      {"bad length", R"({"effects": {"boom": {"wave": "sine", "notes": "A4:fast"}}, "music": {}})",
       {"note 1", "length \"fast\""}},
      {"no length", R"({"effects": {"boom": {"wave": "sine", "notes": "A4"}}, "music": {}})", {"PITCH:LENGTH"}},
      {"no notes", R"({"effects": {"boom": {"wave": "sine", "notes": "  "}}, "music": {}})", {"has no notes"}},
      {"loud", R"({"effects": {"boom": {"wave": "sine", "notes": "A4:1", "volume": 2}}, "music": {}})",
       {"effect \"boom\"", "\"volume\" is 2"}},
      {"typo", R"({"effects": {"boom": {"wave": "sine", "notes": "A4:1", "volum": 0.2}}, "music": {}})",
       {"unknown field \"volum\""}},
      {"envelope typo", R"({"effects": {"boom": {"wave": "sine", "notes": "A4:1", "envelope": {"atack": 0}}}, "music": {}})",
       {"envelope", "unknown field \"atack\""}},
      {"voice of several", R"({"effects": {"boom": {"voices": [{"wave": "sine", "notes": "A4:1"}, {"wave": "x", "notes": "A4:1"}]}}, "music": {}})",
       {"effect \"boom\", voice 2", "unknown wave"}},
      {"voices and fields", R"({"effects": {"boom": {"voices": [{"wave": "sine", "notes": "A4:1"}], "volume": 1}}, "music": {}})",
       {"effect \"boom\"", "\"voices\" and other fields"}},
      {"no tempo", R"({"effects": {}, "music": {"tune": {"voices": [{"wave": "sine", "notes": "A4:1"}]}}})",
       {"music \"tune\"", "missing \"tempo\""}},
      {"uneven voices", R"({"effects": {}, "music": {"tune": {"tempo": 120, "voices": [
          {"wave": "sine", "notes": "A4:1 B4:1"}, {"wave": "sine", "notes": "A3:1"}]}}})",
       {"music \"tune\", voice 2", "spans 1 beats but voice 1 spans 2"}},
      {"start in music", R"({"effects": {}, "music": {"tune": {"tempo": 120, "voices": [{"wave": "sine", "notes": "A4:1", "start": 1}]}}})",
       {"unknown field \"start\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SoundBank bank;
    // An entry from before the load: a loader that cleared the bank, or added the valid "ok"
    // effect before refusing the file, would change the count of 1.
    bank.effects["kept"] = SoundDef{"kept", false, 0, {}};
    std::vector<std::string> errors;
    EXPECT_FALSE(loadSoundBankText("t.json", c.json, bank, errors));
    ASSERT_FALSE(errors.empty());
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // begins with the file name.
    EXPECT_EQ(errors[0].rfind("t.json: ", 0), 0u) << all;
    for (const auto& m : c.mentions) EXPECT_NE(all.find(m), std::string::npos) << "no \"" << m << "\" in:\n" << all;
    // Nothing is lost: the bank is as it was.
    EXPECT_EQ(bank.effects.size(), 1u);
    EXPECT_TRUE(bank.effects.count("kept"));
  }
}

TEST(SoundLoader, EveryBadEntryIsReportedNotOnlyTheFirst) {
  SoundBank bank;
  std::vector<std::string> errors;
  // The valid "b" stands between two bad entries, so the loader has to go on after the first error
  // and must not blame "b".
  EXPECT_FALSE(loadSoundBankText("t.json", R"({"effects": {"a": {"wave": "x", "notes": "A4:1"},
      "b": {"wave": "sine", "notes": "A4:1"}, "c": {"wave": "sine", "notes": "Z:1"}}, "music": {}})",
                                 bank, errors));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("effect \"a\""), std::string::npos);
  EXPECT_NE(errors[1].find("effect \"c\""), std::string::npos);
}

TEST(SoundLoader, AMissingFileIsReported) {
  SoundBank bank;
  std::vector<std::string> errors;
  EXPECT_FALSE(loadSoundBank("/nonexistent/sounds.json", bank, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/nonexistent/sounds.json"), std::string::npos);
}

TEST(SoundLoader, TheNameCheckFindsMissingAndStrayNames) {
  std::vector<std::string> errors;
  SoundBank bank;
  // Begins with the game's complete data, so the problems found below come only from the four
  // edits that follow: two names removed and two added.
  ASSERT_TRUE(loadGameSounds(defaultSoundFile(), bank, errors));
  bank.effects.erase("lv_up");
  bank.music.erase("zako");
  bank.effects["lv_upp"] = SoundDef{"lv_upp", false, 0, {}};
  bank.music["OFF"] = SoundDef{"OFF", true, 120, {}};
  auto problems = checkSoundNames(bank, "sounds.json");
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  EXPECT_EQ(problems.size(), 4u) << all;
  for (const char* m : {"effect \"lv_up\" has no sound data", "music \"zako\" has no sound data",
                        "effect \"lv_upp\" is not played", "music \"OFF\" is the silence"})
    EXPECT_NE(all.find(m), std::string::npos) << m;

  // loadGameSounds refuses such a file as a whole.
  auto path = std::filesystem::temp_directory_path() / "velk_sound_names_test.json";
  {
    // The inner block closes the stream, which writes out its buffer before loadGameSounds reads
    // the file.
    std::ofstream out(path);
    // The entry itself is well formed, so the refusal has to come from the names that are absent.
    out << R"({"effects": {"lv_up": {"wave": "sine", "notes": "A4:1"}}, "music": {}})";
  }
  SoundBank kept;
  kept.effects["kept"] = {};
  errors.clear();
  EXPECT_FALSE(loadGameSounds(path, kept, errors));
  // Of the 52 effect names only "lv_up" is present, so the absent effects alone make 51 errors.
  EXPECT_GT(errors.size(), 50u);
  EXPECT_EQ(kept.effects.size(), 1u);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace velk::testing
