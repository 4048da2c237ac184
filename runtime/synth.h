// Sounds as data: the synthesis description of every effect and music
// (assets/sounds/sounds.json), its loader, and the synthesiser that renders
// each sound to 16-bit stereo PCM at 44.1 kHz.
//
// The file is one JSON object with two members:
//   "effects": { name: effect, ... }   one-shot sounds
//   "music":   { name: music, ... }    looping tunes
// An effect is one voice (its fields at the top level) or {"voices": [voice, ...]}
// mixed together. A music is {"tempo": beats per minute, "voices": [voice, ...]};
// every voice of a music spans the same number of beats, which is the loop.
// A voice:
//   "wave"      "sine" | "square" | "triangle" | "saw" | "noise"   (required)
//   "notes"     "PITCH:LEN PITCH>PITCH:LEN r:LEN ..."             (required)
//               PITCH is a note name (C4, F#5, Bb3; A4 = 440 Hz) or a frequency
//               in Hz; "A>B" sweeps from A to B over the note; "r" is a rest.
//               LEN is seconds in an effect, beats in a music.
//   "volume"    0..1, default 0.5
//   "pan"       -1 (left) .. 1 (right), default 0
//   "duty"      square pulse width 0.05..0.95, default 0.5
//   "envelope"  {"attack", "decay", "release" (seconds), "sustain" (0..1)}
//   "start"     effects: seconds before the voice begins, default 0
//   "gate"      music: part of each note's length that it is held, default 0.85
// Noise with a pitch is sample-and-hold noise at that rate (lower is rumblier).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

inline constexpr int kAudioRate = 44100;     // samples per second
inline constexpr int kAudioChannels = 2;     // interleaved left, right

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
  double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.05;
};

struct SynthNote {
  double from = 0, to = 0;  // Hz; 0 is a rest
  double length = 0;        // seconds (effects) or beats (music)
};

struct SynthVoice {
  Wave wave = Wave::Sine;
  double volume = 0.5, pan = 0, duty = 0.5;
  double start = 0;   // effects: delay in seconds
  double gate = 0.85; // music: held part of each note
  Envelope envelope;
  std::vector<SynthNote> notes;
};

struct SoundDef {
  std::string name;
  bool music = false;
  double tempo = 0;  // music: beats per minute
  std::vector<SynthVoice> voices;

  // Music: beats in one loop (the longest voice). Effects: 0.
  double loopBeats() const;
};

struct SoundBank {
  std::map<std::string, SoundDef> effects;
  std::map<std::string, SoundDef> music;
};

// Reads a sound file. On any error the bank is left as it was and false is
// returned; `errors` gets one line per problem, naming the file and entry.
bool loadSoundBank(const std::filesystem::path& file, SoundBank& bank, std::vector<std::string>& errors);
// The same from JSON text; `fileName` stands for the file in messages.
bool loadSoundBankText(std::string_view fileName, std::string_view json, SoundBank& bank,
                       std::vector<std::string>& errors);

// Rendered sound: interleaved stereo 16-bit samples. A music's PCM is exactly
// one loop; the tails of notes that ring past the loop's end are folded onto
// its start, so it repeats without a seam.
struct Pcm {
  std::vector<int16_t> samples;
  bool loop = false;
  size_t frames() const { return samples.size() / kAudioChannels; }
};

Pcm renderSound(const SoundDef& def);

struct RenderedSounds {
  std::map<std::string, Pcm, std::less<>> effects;
  std::map<std::string, Pcm, std::less<>> music;
};

RenderedSounds renderAll(const SoundBank& bank);

}  // namespace velk
