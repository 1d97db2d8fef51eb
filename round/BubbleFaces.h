#pragma once

class BubbleSprite;

// The bubbles' faces, drawn from the round's frame sheets.

// Restarts the idle face (action tag 333): after a random 3 to 11 s the frame
// "biaoqing<type>_2.png" and then the bubble's own picture, 0.35 s each,
// forever. The big duck has no idle face (its face is only stopped).
void startIdleFace(BubbleSprite* bubble);

// Stops every action of the bubble and shows, with equal chance, the frame
// "cry<type><type>.png" or "cry<type>.png"; the big duck keeps its picture.
void showCryingFace(BubbleSprite* bubble);
