#pragma once
// A read-only view of the match for the debug overlay (F3) and for tests: the
// phase, the clock, the score, who has the ball and who touched it last, and
// every player's state. Taking it changes nothing in the match.
#include <optional>
#include <string>
#include <vector>

namespace kb {

class Runtime;

struct MatchSnapshot {
  struct Person {
    std::string name;   // the object's name ("Home_GK", "Away_LW", ...)
    std::string state;  // the player's or keeper's state ("CONTROLLING", "RESTING", ...)
    bool userSide = false;
  };
  std::string phase;     // the state machine's phase ("PLAYING", "THROW_IN_CHASING", ...)
  int minute = -1;       // the match minute; -1: no clock in the scene
  int half = 0;          // 0 first half, 1 minute 44 reached, 2 second half, 3 over
  int score[2] = {0, 0};  // the user's side, the opponent
  std::string owner;        // the ball's carrier; empty: loose
  std::string lastToucher;  // the player who touched the ball last; empty: nobody yet
  std::vector<Person> people;  // the user's side (keeper first), then the opponent's
};

// The match of the active scene, or nothing when no match is being played.
std::optional<MatchSnapshot> TakeMatchSnapshot(const Runtime& runtime);

// The snapshot as the overlay's lines: phase, clock and score; the ball; then
// a line per pair of players, the user's side on the left.
std::vector<std::string> SnapshotLines(const MatchSnapshot& snapshot);

}  // namespace kb
