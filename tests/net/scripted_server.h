// A tiny HTTP server on 127.0.0.1 that answers each POST with the next text
// (and HTTP status) of its script (a success when the script is empty) and records what came:
// for answers the game server never gives. While held, requests wait until
// released.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velk::testing {

class ScriptedServer {
 public:
  struct Seen {
    std::string path;
    std::string userAgent;
    std::vector<std::pair<std::string, std::string>> fields;  // in arrival order
  };

  ScriptedServer() {
    http_.set_keep_alive_max_count(1);  // no connection left open at the end
    http_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      Seen s{req.path, req.get_header_value("User-Agent"), {}};
      for (const auto& [k, v] : req.params) s.fields.emplace_back(k, v);
      seen_.push_back(std::move(s));
      gate_.wait(lock, [this] { return !held_; });
      Scripted next{R"({"result_code":200,"message":""})", 200};
      if (!script_.empty()) {
        next = std::move(script_.front());
        script_.pop_front();
      }
      res.status = next.status;
      if (next.status / 100 == 3) res.set_header("Location", url() + "/elsewhere");
      res.set_content(next.body, "application/json");
    });
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::yield();
  }
  ~ScriptedServer() {
    release();
    http_.stop();
    thread_.join();
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The next answer; a 3xx status also names another address to go to.
  void answer(std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    script_.push_back({std::move(body), status});
  }
  void hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    gate_.notify_all();
  }
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  httplib::Server http_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable gate_;
  bool held_ = false;
  struct Scripted {
    std::string body;
    int status;
  };
  std::deque<Scripted> script_;
  std::vector<Seen> seen_;
};

}  // namespace velk::testing
