/*
 * Carries out the game-services calls as requests to the game server and reports the results as
 * events or through callbacks. Requests pass through send(), which needs a stored user id and
 * hands the answer's first record and result code to the caller's handler. A result known without
 * a request is raised from a stage timer instead, so listeners hear of it after the call has
 * returned. Late answers and timers look at a shared cell with this object's address to learn
 * whether it still exists.
 */
#include "platform/desktop_game_services.h"

#include <algorithm>
#include <cmath>

#include "online/game_server.h"
#include "online/online_root.h"
#include "online/protocol.h"
#include "platform/game_services.h"
#include "platform/games_protocol.h"
#include "platform/games_views.h"
#include "platform/platform_root.h"
#include "runtime/stage.h"

namespace velk {

namespace {

bool succeeded(int code) { return code == protocol::kResultOk || code == protocol::kResultOkLegacy; }

// The position in achievementArr is the number the server is sent; -1 means the id is not in the
// table.
int achievementIndex(const std::string& id) {
  for (size_t i = 0; i < achievementArr.size(); ++i)
    if (id == achievementArr[i]) return static_cast<int>(i);
  return -1;
}

// Gives a value only when the JSON type fits: for an integer, the text "5" and the number 5.0 both
// count as missing.
template <class T>
std::optional<T> field(const nlohmann::json& record, std::string_view name) {
  auto it = record.find(name);
  if (it == record.end()) return std::nullopt;
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return std::nullopt;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return std::nullopt;
  } else {
    if (!it->is_number_integer()) return std::nullopt;
  }
  return it->get<T>();
}

}  // namespace

DesktopGameServices::DesktopGameServices(GameServer& server)
    : server_(server), self_(std::make_shared<DesktopGameServices*>(this)) {}

// The pointer in the cell is cleared as well as the cell released, because a callback that is
// running at this moment holds the cell locked.
DesktopGameServices::~DesktopGameServices() {
  *self_ = nullptr;
  PlatformRoot* r = root();
  if (deferTimer_ && r && r->clip().stage()) r->clip().stage()->clearTimer(deferTimer_);
}

PlatformRoot* DesktopGameServices::root() const { return dynamic_cast<PlatformRoot*>(server_.root()); }

// The sign-in counts for the id it was made with, so a different stored id ends it. The first test
// is needed because two empty optionals compare equal: without it, having no id at all would count
// as signed in.
bool DesktopGameServices::authenticated() const { return signedInAs_ && signedInAs_ == server_.usrId(); }

// Reads the saved flag alone, which says nothing about whether the server has confirmed a sign-in
// since the start.
bool DesktopGameServices::signInRemembered() const {
  PlatformRoot* r = root();
  return r && r->S_iroiro && r->S_iroiro->getBool(kSignedInKey);
}

// False means that nothing was sent and the handler will not run, so callers must report that case
// themselves.
bool DesktopGameServices::send(std::string_view endpoint, FormFields extra, Handler handler) {
  std::optional<std::string> id = server_.usrId();
  if (!id) return false;
  FormFields f = server_.commonFields();
  server_.addAccountFields(f, *id);
  for (auto& kv : extra) f.push_back(std::move(kv));
  std::weak_ptr<DesktopGameServices*> alive = self_;
  server_.RequestUrl(
      server_.MakeGameServerURL(endpoint), f,
      [alive, handler = std::move(handler)](const HttpAnswer& a) {
        auto cell = alive.lock();
        if (!cell || !*cell) return;
        nlohmann::json list = decodeAnswerList(a);
        const nlohmann::json* record = list.empty() ? nullptr : &list[0];
        // An answer without a record gives the handler a null record and code 0; a record without
        // a result code gives 0 as well.
        int code = record ? resultCodeOf(*record).value_or(0) : 0;
        handler(record, code);
      },
      false, /*showIcon=*/false);
  return true;
}

void DesktopGameServices::raise(const char* code, int status) {
  dispatchEvent(GooglePlayGameServicesEvent{code, status});
}

// Without a stage there is no timer to wait for, and the event is raised at once.
void DesktopGameServices::raiseLater(const char* code, int status) {
  PlatformRoot* r = root();
  if (!r || !r->clip().stage()) {
    raise(code, status);
    return;
  }
  deferred_.emplace_back(code, status);
  // One timer serves all events queued before it fires, and they are raised in the order they were
  // queued.
  if (deferTimer_) return;
  std::weak_ptr<DesktopGameServices*> alive = self_;
  deferTimer_ = r->clip().stage()->setTimer(r->clip(), 0, false, [alive] {
    auto cell = alive.lock();
    if (!cell || !*cell) return;
    DesktopGameServices& self = **cell;
    // The timer id and the queue are reset before anything is raised. A listener may call back
    // into this object and queue more events; these then get a timer of their own and leave the
    // list being walked untouched.
    self.deferTimer_ = 0;
    auto events = std::move(self.deferred_);
    self.deferred_.clear();
    for (auto [code, status] : events) self.raise(code, status);
  });
}

// No record at all reads as a network failure; otherwise the server's own message is used if it
// has one.
std::string DesktopGameServices::errorText(const nlohmann::json* record) const {
  if (!record) return ErrorMessage_Network;
  if (auto m = field<std::string>(*record, protocol::kMessage); m && !m->empty()) return *m;
  return kErrorUnreadable;
}

// --- signing in -----------------------------------------------------------------------

void DesktopGameServices::signIn() {
  if (signingIn_) return;  // its answer ends this one too
  std::optional<std::string> id = server_.usrId();
  if (!id) {
    raiseLater(ON_SIGN_IN_FAIL, protocol::kResultUnknownUser);
    return;
  }
  signingIn_ = true;
  // The stored id may change before the answer comes, so the sign-in is recorded for the id that
  // was asked about.
  std::string asked = *id;
  send(protocol::kSignIn, {}, [this, asked](const nlohmann::json*, int code) {
    signingIn_ = false;
    if (!succeeded(code)) {
      raise(ON_SIGN_IN_FAIL, code);
      return;
    }
    signedInAs_ = asked;
    PlatformRoot* r = root();
    // Saves only when the flag is not yet set, so repeated sign-ins do not write the store again.
    if (r && r->S_iroiro && !r->S_iroiro->getBool(kSignedInKey)) r->save_F(r->S_iroiro, kSignedInKey, true);
    raise(ON_SIGN_IN_SUCCESS, 0);
  });
}

// Purely local: the server is not told, and the saved flag goes off together with the sign-in.
void DesktopGameServices::signOut() {
  signedInAs_.reset();
  PlatformRoot* r = root();
  if (r && r->S_iroiro) r->save_F(r->S_iroiro, kSignedInKey, false);
  raiseLater(ON_SIGN_OUT_SUCCESS, 0);
}

// --- reports --------------------------------------------------------------------------

void DesktopGameServices::reportAchievement(const std::string& id, double) {
  int index = achievementIndex(id);
  // An id outside the table is reported as a bad request even when the user id is missing too.
  if (index < 0 || !server_.usrId()) {
    raiseLater(ON_ACHIEVEMENT_FAIL, index < 0 ? protocol::kResultBadRequest : protocol::kResultUnknownUser);
    return;
  }
  send(protocol::kUnlockAchievement, {{std::string(protocol::kAchievement), std::to_string(index)}},
       [this](const nlohmann::json*, int code) {
         if (succeeded(code)) {
           raise(ON_ACHIEVEMENT_SUCCESS, 0);
           return;
         }
         // The server no longer knows this id: signed out until a sign-up
         // brings a valid one.
         if (code == protocol::kResultUnknownUser) signedInAs_.reset();
         raise(ON_ACHIEVEMENT_FAIL, code);
       });
}

void DesktopGameServices::reportLeaderboard(const std::string&, double value) {
  if (!server_.usrId()) {
    raiseLater(ON_LEADERBOARD_FAIL, protocol::kResultUnknownUser);
    return;
  }
  // Rounding and limiting come before the conversion to an integer: 12.5 becomes 13, -3 becomes 0,
  // infinity and NaN become 0, and values above kMaxTotalScore become that limit.
  double v = std::isfinite(value) ? std::round(value) : 0.0;
  int64_t score = static_cast<int64_t>(std::clamp(v, 0.0, static_cast<double>(protocol::kMaxTotalScore)));
  // One submission runs at a time and only the best waiting score is kept: 300 and then 200 during
  // a request leave 300 for a single follow-up. Events therefore belong to requests, not to calls.
  if (submitting_) {
    queuedScore_ = std::max(queuedScore_.value_or(0), score);
    return;
  }
  sendScore(score);
}

void DesktopGameServices::sendScore(int64_t score) {
  submitting_ = send(protocol::kSubmitScore, {{std::string(protocol::kScore), std::to_string(score)}},
                     [this](const nlohmann::json*, int code) {
                       submitting_ = false;
                       if (code == protocol::kResultUnknownUser) signedInAs_.reset();
                       raise(succeeded(code) ? ON_LEADERBOARD_SUCCESS : ON_LEADERBOARD_FAIL, code);
                       if (queuedScore_) {
                         int64_t next = *queuedScore_;
                         // Emptied before sending, so that scores reported during the next request
                         // start a new queue.
                         queuedScore_.reset();
                         if (server_.usrId()) sendScore(next);
                       }
                     });
}

// --- the views ------------------------------------------------------------------------

void DesktopGameServices::showStandardAchievements() {
  if (PlatformRoot* r = root()) openGamesView(*r, GamesViewKind::kAchievements);
}

void DesktopGameServices::showStandardLeaderboards(const std::string&) {
  if (PlatformRoot* r = root()) openGamesView(*r, GamesViewKind::kRanking);
}

void DesktopGameServices::queryAchievements(std::function<void(const AchievementsAnswer&)> done) {
  bool sent = send(protocol::kGetAchievement, {}, [this, done](const nlohmann::json* record, int code) {
    AchievementsAnswer a;
    if (!succeeded(code)) {
      a.error = errorText(record);
      done(a);
      return;
    }
    auto it = record->find(protocol::kAchievement);
    bool readable = it != record->end() && it->is_array();
    if (readable) {
      for (const auto& v : *it) {
        // Valid numbers run from 0 to kAchievementCount - 1. The range is tested on the 64-bit
        // value, before it is narrowed to int, and one bad entry makes the whole answer
        // unreadable.
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() >= protocol::kAchievementCount) {
          readable = false;
          break;
        }
        a.unlocked.push_back(v.get<int>());
      }
    }
    if (!readable) {
      // Drops the entries taken before the bad one, so a failed answer carries no partial list.
      a.unlocked.clear();
      a.error = kErrorUnreadable;
    }
    a.ok = readable;
    done(a);
  });
  // Without a user id `done` is called before this method returns, not later as with an answer.
  if (!sent) done(AchievementsAnswer{false, kErrorNoUserId, {}});
}

void DesktopGameServices::queryRanking(std::function<void(const RankingAnswer&)> done) {
  bool sent = send(protocol::kGetRanking, {}, [this, done](const nlohmann::json* record, int code) {
    RankingAnswer a;
    if (!succeeded(code)) {
      a.error = errorText(record);
      done(a);
      return;
    }
    auto list = record->find(protocol::kRanking);
    auto myRank = field<int>(*record, protocol::kMyRank);
    auto myScore = field<int64_t>(*record, protocol::kMyScore);
    auto players = field<int>(*record, protocol::kPlayers);
    // A list longer than kRankingSize is refused as a whole, while a shorter or empty one is fine.
    // The player's own rank and score and the number of players must all be there.
    bool readable = list != record->end() && list->is_array() && list->size() <= protocol::kRankingSize &&
                    myRank && myScore && players;
    if (readable) {
      for (const auto& e : *list) {
        if (!e.is_object()) {
          readable = false;
          break;
        }
        auto rank = field<int>(e, protocol::kRank);
        auto score = field<int64_t>(e, protocol::kScore);
        auto player = field<std::string>(e, protocol::kPlayer);
        auto mine = field<bool>(e, protocol::kMine);
        if (!rank || !score || !player || !mine) {
          readable = false;
          break;
        }
        a.top.push_back({*rank, *score, *player, *mine});
      }
    }
    if (!readable) {
      // Starts from a fresh answer, so rows read before the faulty one do not reach the view.
      a = RankingAnswer{};
      a.error = kErrorUnreadable;
      done(a);
      return;
    }
    a.ok = true;
    a.myRank = *myRank;
    a.myScore = *myScore;
    a.players = *players;
    done(a);
  });
  if (!sent) done(RankingAnswer{false, kErrorNoUserId, {}, 0, 0, 0});
}

}  // namespace velk
