/*
 * Folds the state of play into one 64-bit number, fed value by value into a StateHash, so both the
 * values and their order decide the result. FinalStateHash covers the match alone; PlayStateHash
 * starts from that number and adds level progress, moving bodies, the random state and the time
 * scale. Both read the runtime without changing it.
 */
#include "sim/state_hash.hpp"

#include "match/InGameState_Script.hpp"
#include "match/Sphere.hpp"
#include "platform/runtime.hpp"
#include "presentation/GameManager.hpp"
#include "shell/LevelChallenge.hpp"

namespace kb::sim {

std::uint64_t FinalStateHash(Runtime& rt) {
  GameObject* cam = rt.MainCamera();
  auto* match = cam ? cam->GetComponent<InGameState_Script>() : nullptr;
  // PlayStateHash mixes this zero in and carries on, so a runtime without a match still gets a
  // hash there.
  if (!match) return 0;
  StateHash h;
  h.Add(static_cast<int>(match->state));
  h.Add(match->bFirstHalf);
  if (match->sphere) h.Add(match->sphere->transform().position());
  for (const auto* side : {&match->players, &match->oponents})
    for (GameObject* p : *side) h.Add(p->transform().position());
  for (GameObject* k : {match->keeper, match->keeper_oponent})
    if (k) h.Add(k->transform().position());
  if (auto* gm = rt.FindObjectOfType<GameManager>()) {
    h.Add(gm->minutes);
    h.Add(gm->seconds);
    h.Add(gm->timeMatch);
  }
  return h.value();
}

std::uint64_t PlayStateHash(Runtime& rt) {
  StateHash h;
  h.Add(FinalStateHash(rt));
  if (const auto* level = rt.FindObjectOfType<LevelChallenge>()) {
    h.Add(static_cast<int>(level->phase));
    h.Add(level->timeLeft);
    h.Add(level->gatesPassed);
    h.Add(level->passesMade);
    h.Add(level->attemptsUsed);
    h.Add(static_cast<int>(level->end));
  }
  // The bodies FindObjectsOfType<Rigidbody> lists, in its order, without
  // building the list: a replay hashes every second of play.
  rt.ForEachOfClass<Rigidbody>([&](const Rigidbody& body) {
    // An inactive body adds nothing, so switching one off changes the hash by leaving its values
    // out.
    if (!body.gameObject().activeInHierarchy()) return;
    h.Add(body.transform().position());
    h.Add(body.velocity());
  });
  const Random::State random = rt.random().state();
  h.Add(random.state);
  h.Add(rt.timeScale());
  return h.value();
}

}  // namespace kb::sim
