#include "app/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "core/sound.h"

namespace velk {

std::unique_ptr<SdlAudio> SdlAudio::open(std::shared_ptr<const RenderedSounds> sounds, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudio> a(new SdlAudio(std::move(sounds)));
  SDL_AudioSpec want{}, have{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = kAudioChannels;
  want.samples = 1024;  // about 23 ms
  want.callback = &SdlAudio::callback;
  want.userdata = a.get();
  // No changes allowed: SDL converts to the device's format behind the callback.
  a->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (a->device_ == 0) {
    if (error) *error = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(a->device_, 0);
  return a;
}

SdlAudio::~SdlAudio() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudio::callback(void* self, uint8_t* stream, int len) {
  auto* a = static_cast<SdlAudio*>(self);
  a->mixer_.mix(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t) * kAudioChannels));
}

namespace {

// Renders every sound of the bank, the sounds shared out over a few threads
// (each sound is rendered on its own, so the result is the same as one by one).
RenderedSounds renderInParallel(const SoundBank& bank) {
  std::vector<std::pair<const SoundDef*, Pcm*>> jobs;
  RenderedSounds out;
  for (const auto& [name, def] : bank.effects) jobs.emplace_back(&def, &out.effects[name]);
  for (const auto& [name, def] : bank.music) jobs.emplace_back(&def, &out.music[name]);
  // The longest first, so that no thread is left with one at the end.
  std::sort(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) {
    return a.first->music != b.first->music ? a.first->music : a.first->voices.size() > b.first->voices.size();
  });
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < jobs.size();) *jobs[i].second = renderSound(*jobs[i].first);
  };
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < n; ++t) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
  return out;
}

}  // namespace

std::unique_ptr<SdlAudio> openGameAudio(std::string* error) {
  SoundBank bank;
  std::vector<std::string> errors;
  if (!loadGameSounds(defaultSoundFile(), bank, errors)) {
    if (error) {
      error->clear();
      for (const auto& e : errors) *error += e + "\n";
    }
    return nullptr;
  }
  auto sounds = std::make_shared<const RenderedSounds>(renderInParallel(bank));
  return SdlAudio::open(std::move(sounds), error);
}

}  // namespace velk
