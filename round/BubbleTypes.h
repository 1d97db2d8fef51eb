#pragma once

// Bubble type numbers: 1 to 9 the colours (1 yellow; 7 the frog, which turns
// into 9 after 120 s of a round), 10 bomb, 11 big duck, 12 power bubble,
// 13 colour (rainbow) bubble, 14 pet board-clear bubble.
constexpr int kYellowBubble = 1;
constexpr int kFrogBubble = 7;
constexpr int kLateFrogBubble = 9;
constexpr int kBombBubble = 10;
constexpr int kDuckBubble = 11;
constexpr int kPowerBubble = 12;
constexpr int kColorBubble = 13;
constexpr int kPetClearBubble = 14;
// Types below this are colours: what the shooter offers and new rows use.
constexpr int kFirstSpecialBubble = 10;
