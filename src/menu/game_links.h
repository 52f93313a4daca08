#pragma once
// What the menus ask of the rest of the game, in one place: the banner
// calls reach the ad manager's shared instance when the scene has one (and
// do nothing otherwise).

namespace zorvi::game::links {

void HideBanner();
void DestroyBanner();
void ShowBannerAd();

}  // namespace zorvi::game::links
