#pragma once

#include <string>

#include "engine/widgets/Sprite.h"
#include "round/BubbleTypes.h"

class BubbleCell;
class IdleFaces;

// Tags of the actions the round puts on board bubbles, so that one effect can
// be stopped without the others (the idle face is no action: see IdleFaces).
constexpr int kShakeActionTag = 123;
constexpr int kTrembleActionTag = 124;
constexpr int kKnockBackActionTag = 223;

// One bubble: on the board, in the shooter or in flight. Off the board its
// column and row are -1. The board's invariant: a bubble with column c and
// row r is the bubble of cell (c, r), is in the round's bubble list, is a
// child of the board layer, and rests at posInGame, the centre of its cell.
// While a cell holds it, changes of its type, gap flag and marks reach the
// board model through the cell.
class BubbleSprite : public tide::Sprite {
  public:
    // A bubble showing the picture `file`, which is kept as its image; type,
    // column and row as given, the four flags clear, posInGame (0, 0). Null
    // (logged by the reader) when the picture cannot be loaded. Autoreleased.
    static BubbleSprite* spriteWithFile(const std::string& file, int type, int column, int row);
    ~BubbleSprite() override;

    virtual int getBubbleType() const { return bubbleType; }
    virtual void setBubbleType(int type);
    virtual int getBubbleX() const { return bubbleX; }
    virtual void setBubbleX(int column) { bubbleX = column; }
    virtual int getBubbleY() const { return bubbleY; }
    virtual void setBubbleY(int row) { bubbleY = row; }
    // The bubble sits in a shifted row.
    virtual bool getBubbleHasGap() const { return bubbleHasGap; }
    virtual void setBubbleHasGap(bool gap);
    // Visit mark of the board searches.
    virtual bool getBubbleChecked() const { return bubbleChecked; }
    virtual void setBubbleChecked(bool checked) { bubbleChecked = checked; }
    // The picture file the bubble shows (copies are made from it).
    virtual const std::string& getImage() const { return image; }
    virtual void setImage(const std::string& file) { image = file; }
    // Being popped: no longer holds other bubbles to the top.
    virtual bool getBlasting() const { return blasting; }
    virtual void setBlasting(bool on);
    // Held invisible under a big duck; matching passes over it.
    virtual bool getDuckOver() const { return duckOver; }
    virtual void setDuckOver(bool on);
    // The resting board position; shakes and trembles return the sprite here.
    virtual tide::Vec2 getPosInGame() const { return posInGame; }
    virtual void setPosInGame(tide::Vec2 position) { posInGame = position; }

    // The picture of a colour or special type on the board: "bubbleImage/%d.png".
    static std::string imageForType(int type);

    // Whether an idle face runs on the bubble (IdleFaces::start gives one).
    bool hasIdleFace() const { return idleFaces_ != nullptr; }
    // Stops the idle face, if any; the bubble keeps the frame it shows.
    // stopAllActions does not reach it; clean-up and destruction do.
    void stopIdleFace();
    void cleanup() override;

  private:
    friend class IdleFaces;
    friend class BubbleCell;
    void syncBoard() const;

    IdleFaces* idleFaces_ = nullptr;   // the faces that drive this bubble's, not owned
    BubbleCell* boardCell_ = nullptr;  // the cell holding it, which holds a reference
    int bubbleType = 0;
    int bubbleX = -1;
    int bubbleY = -1;
    bool bubbleHasGap = false;
    bool bubbleChecked = false;
    std::string image;
    bool blasting = false;
    bool duckOver = false;
    tide::Vec2 posInGame;
};
