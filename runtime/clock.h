// The stage clock: milliseconds since start, and the local date as text.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <string>

namespace velk {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the stage started.
  virtual double nowMs() const = 0;
  // Called once per tick with the frame rate in force.
  virtual void onTick(double fps) {}
  // Wall-clock time, for the local date. Replaceable so tests can change the day.
  std::time_t wallTime() const { return wall_ ? wall_() : std::time(nullptr); }
  void setWallTime(std::function<std::time_t()> fn) { wall_ = std::move(fn); }
  // The local date as the game shows and stores it, e.g. "2026/12/22".
  std::string localDateText() const;

 private:
  std::function<std::time_t()> wall_;
};

// Headless runs: every tick is 1000 / fps ms.
class VirtualClock : public Clock {
 public:
  double nowMs() const override { return now_; }
  void onTick(double fps) override { now_ += 1000.0 / fps; }
  void advance(double ms) { now_ += ms; }

 private:
  double now_ = 0;
};

// The window: real elapsed time.
class RealClock : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double nowMs() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace velk
