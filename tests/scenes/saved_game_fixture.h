#pragma once
// A table whose games are numbered and saved as they are played, as in the
// window.

#include "scenes/table_fixture.h"
#include "table/deal_number.h"
#include "table/saved_round.h"
#include "table/setup_game_board.h"

namespace zorvi::game::testing {

class SavedGameFixture : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    DealNumber::enabled = true;
    RoundSave::enabled = true;
  }
  void TearDown() override {
    engine.application().catching_up = false;
    RoundSave::tableGone();
    RoundSave::enabled = false;
    RandomPlayerManager::nextDp.reset();
    DealNumber::enabled = false;
    DealNumber::next.reset();
    DealNumber::current = 0;
    TableFixture::TearDown();
  }
};

}  // namespace zorvi::game::testing
