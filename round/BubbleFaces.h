#pragma once

class BubbleSprite;

// The bubbles' faces, drawn from the round's frame sheets.

// The idle faces are in IdleFaces, on one clock for the whole round.

// Stops every action of the bubble and its idle face, and shows, with equal
// chance, the frame "cry<type><type>.png" or "cry<type>.png"; the big duck
// keeps its picture.
void showCryingFace(BubbleSprite* bubble);
