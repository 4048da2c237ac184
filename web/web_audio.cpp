/*
 * Turns the entries of a sound bank into PCM and hands them to the page's JavaScript object VA,
 * which answers with the id used for playback. open() fills the maps, prepare() works through them
 * from two iterators, and playEffect() and startMusic() may jump that queue. ready() is the common
 * gate that keeps a sound from being rendered twice.
 */
#include "web/web_audio.h"

#include <emscripten.h>

#include <utility>

#include "core/sound.h"

namespace velk {

// samples reaches JavaScript as a byte address in the wasm heap, and ready() frees the PCM on
// return, so the page has it only during the call.
EM_JS(int, va_add, (const int16_t* samples, int frames, int loop), { return VA.add(samples, frames, loop); });
EM_JS(void, va_effect, (int id), { VA.effect(id); });
EM_JS(void, va_music, (int id), { VA.startMusic(id); });
EM_JS(void, va_stop_music, (), { VA.stopMusic(); });
EM_JS(void, va_stop_all, (), { VA.stopAll(); });

std::unique_ptr<WebAudio> WebAudio::open(std::string* error) {
  std::unique_ptr<WebAudio> a(new WebAudio);
  std::vector<std::string> errors;
  if (!loadGameSounds(defaultSoundFile(), a->bank_, errors)) {
    if (error)
      for (const auto& e : errors) *error += e + "\n";
    return nullptr;
  }
  for (auto& [name, def] : a->bank_.effects) a->effects_.emplace(name, Sound{&def});
  for (auto& [name, def] : a->bank_.music) a->music_.emplace(name, Sound{&def});
  // Taken once the maps are filled: begin() of an empty map is end(), and prepare() would report
  // completion with nothing rendered.
  a->nextEffect_ = a->effects_.begin();
  a->nextMusic_ = a->music_.begin();
  return a;
}

int WebAudio::ready(Sound& s) {
  if (s.id < 0) {
    double t0 = emscripten_get_now();
    Pcm pcm = renderSound(*s.def);
    s.id = va_add(pcm.samples.data(), static_cast<int>(pcm.frames()), s.def->music ? 1 : 0);
    renderMs_ += emscripten_get_now() - t0;
  }
  return s.id;
}

bool WebAudio::prepare(double budgetMs) {
  double until = emscripten_get_now() + budgetMs;
  // The waiting music counts against the budget, yet the loop below still does one more step after
  // it.
  if (Sound* m = std::exchange(wantedMusic_, nullptr)) va_music(ready(*m));
  // Effects first: they are short, and the title's taps want them.
  do {
    if (nextEffect_ != effects_.end()) ready((nextEffect_++)->second);
    else if (nextMusic_ != music_.end()) ready((nextMusic_++)->second);
    else return true;
  } while (emscripten_get_now() < until);
  return nextEffect_ == effects_.end() && nextMusic_ == music_.end();
}

void WebAudio::playEffect(std::string_view name) {
  if (auto it = effects_.find(name); it != effects_.end()) va_effect(ready(it->second));
}
void WebAudio::startMusic(std::string_view name) {
  auto it = music_.find(name);
  if (it == music_.end()) return;
  if (it->second.id >= 0) {
    wantedMusic_ = nullptr;
    va_music(it->second.id);
  } else {
    va_stop_music();
    wantedMusic_ = &it->second;
  }
}
void WebAudio::stopMusic() {
  wantedMusic_ = nullptr;
  va_stop_music();
}
void WebAudio::stopAll() {
  wantedMusic_ = nullptr;
  va_stop_all();
}

}  // namespace velk
