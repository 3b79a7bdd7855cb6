/*
 * Copies the match's state into plain strings and numbers, then formats that copy as text.
 * TakeMatchSnapshot finds the state machine through the runtime and reads the rest from it;
 * SnapshotLines works on the copy alone, so it needs no runtime and can be called after the
 * match's objects have gone.
 */
#include "match/match_snapshot.hpp"

#include <algorithm>
#include <cstdio>

#include "match/GoalKeeper_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_services.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {

std::string NameOf(const GameObject* o) { return o ? o->name : ""; }

// An object with neither script keeps an empty state, and its cell then reads as the name and a
// trailing space.
MatchSnapshot::Person PersonOf(const GameObject& o, bool userSide) {
  MatchSnapshot::Person p{o.name, "", userSide};
  if (const auto* player = o.GetComponent<Player_Script>()) p.state = ToString(player->state);
  else if (const auto* keeper = o.GetComponent<GoalKeeper_Script>()) p.state = ToString(keeper->state);
  return p;
}

// Null entries are skipped and the rest move up, so a person's place in the snapshot need not
// match the index in `players`.
void AddSide(MatchSnapshot& s, const GameObject* keeper, const std::vector<GameObject*>& players, bool userSide) {
  if (keeper) s.people.push_back(PersonOf(*keeper, userSide));
  for (const GameObject* o : players)
    if (o) s.people.push_back(PersonOf(*o, userSide));
}

const char* HalfName(int half) {
  switch (half) {
    case 0: return "first half";
    case 1: return "first half, added time";
    case 2: return "second half";
    default: return "over";
  }
}

}  // namespace

std::optional<MatchSnapshot> TakeMatchSnapshot(const Runtime& runtime) {
  const InGameState_Script* match = runtime.FindObjectOfType<InGameState_Script>();
  if (!match) return std::nullopt;
  MatchSnapshot s;
  s.phase = ToString(match->state);
  s.minute = match->gameTime ? match->gameTime->MatchMinute() : -1;
  s.half = match->bFirstHalf;
  s.score[0] = match->score_local;
  s.score[1] = match->score_visiting;
  s.owner = NameOf(match->sphere ? match->sphere->owner : nullptr);
  s.lastToucher = NameOf(match->lastTouched());
  AddSide(s, match->keeper, match->players, true);
  AddSide(s, match->keeper_oponent, match->oponents, false);
  return s;
}

std::vector<std::string> SnapshotLines(const MatchSnapshot& s) {
  std::vector<std::string> lines;
  // snprintf cuts a longer text at 255 characters and its terminator, so the buffer cannot
  // overflow.
  char line[256];
  if (s.minute >= 0)
    std::snprintf(line, sizeof line, "%s  minute %d (%s)  score %d-%d", s.phase.c_str(), s.minute, HalfName(s.half),
                  s.score[0], s.score[1]);
  else
    std::snprintf(line, sizeof line, "%s  score %d-%d", s.phase.c_str(), s.score[0], s.score[1]);
  lines.emplace_back(line);
  lines.push_back("ball: " + (s.owner.empty() ? std::string("loose") : s.owner) +
                  "  last touch: " + (s.lastToucher.empty() ? std::string("nobody") : s.lastToucher));
  // These point into `s.people`, which nothing here changes, so they hold until the return.
  std::vector<const MatchSnapshot::Person*> home, away;
  for (const MatchSnapshot::Person& p : s.people) (p.userSide ? home : away).push_back(&p);
  auto cell = [](const MatchSnapshot::Person* p) { return p ? p->name + " " + p->state : std::string(); };
  for (std::size_t i = 0; i < std::max(home.size(), away.size()); ++i) {
    std::string row = cell(i < home.size() ? home[i] : nullptr);
    // With two home people and three away, the third row has an empty left cell: the separator is
    // dropped and the away cell stands alone.
    if (i < away.size()) row += (row.empty() ? "" : "   |   ") + cell(away[i]);
    lines.push_back(row);
  }
  return lines;
}

}  // namespace kb
