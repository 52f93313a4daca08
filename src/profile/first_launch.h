#pragma once
// The set-up of a new install: the starting balance, name and switches. The
// profile manager runs it when it is created.

#include <string_view>

namespace zorvi {

// 0 until the first launch has run, then 1.
inline constexpr std::string_view kFirstLaunchKey = "isFirstGameLaunch";

// Runs the first-launch set-up through UserPrefs unless it has run before;
// returns true when it ran. The flag is written last, so a run cut short (the
// process killed half-way) is simply run again at the next start rather than
// leaving an install with no starting coins. A "coin" row already stored is
// never replaced (it is logged): the flag row may be missing or retyped while
// the player's balance is not.
bool run_first_launch();

}  // namespace zorvi
