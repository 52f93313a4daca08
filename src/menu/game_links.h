#pragma once
// What the menus ask of the rest of the game, in one place: the banner
// calls reach the ad manager's shared instance when the scene has one (and
// do nothing otherwise).

namespace zorvi::game::links {

void HideBanner();
void DestroyBanner();
void ShowBannerAd();
// The store's rating page (the ad manager's RateUs); without an ad manager
// only the stored rate flag is set.
void RateUs();

}  // namespace zorvi::game::links
