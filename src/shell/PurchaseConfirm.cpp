/*
 * Puts a question between choosing a footballer and paying for him. Ask remembers the choice in
 * asked_ and Yes carries it out through the shop, so Yes acts only while the question is showing.
 */
#include "shell/PurchaseConfirm.hpp"

#include "platform/game_object.hpp"
#include "platform/ui.hpp"
#include "shell/Character_Selection.hpp"

namespace kb {

namespace {
void Show(GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

void PurchaseConfirm::Ask(int character) {
  if (!shop) return;
  if (shop->Total_Cash < shop->Required_cash) {
    // Nothing to confirm: the shop says why.
    if (character == kRandom) shop->BuyRandomCh();
    else shop->Buy(character);
    return;
  }
  asked_ = character;
  const std::string price = std::to_string(shop->Required_cash);
  // kRandom is -1 and fails this range check, which selects the random wording.
  const bool named = character >= 0 && character < static_cast<int>(names.size());
  if (questionText)
    questionText->text = named ? "Buy " + names[static_cast<std::size_t>(character)] + " for " + price + " coins?"
                               : "Buy a random footballer for " + price + " coins?";
  Show(question, true);
}

void PurchaseConfirm::Yes() {
  if (!shop || !question || !question->activeSelf()) return;  // one answer per question
  // Hidden before buying, so a second Yes finds no open question and cannot pay twice.
  Show(question, false);
  // The shop's cash is the only sign of success used here: an unchanged total means no reveal.
  const int before = shop->Total_Cash;
  if (asked_ != kRandom) {
    shop->Buy(asked_);
    return;
  }
  shop->BuyRandomCh();
  if (shop->Total_Cash == before) return;  // nothing left to draw: nothing bought
  const int got = shop->randomChNo;
  if (revealText && got >= 0 && got < static_cast<int>(names.size()))
    revealText->text = "You got " + names[static_cast<std::size_t>(got)] + "!";
  Show(reveal, true);
}

void PurchaseConfirm::No() { Show(question, false); }

void PurchaseConfirm::CloseReveal() { Show(reveal, false); }

}  // namespace kb
