#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "round/BubbleSprite.h"

class BoardModel;

// One cell of the board. Cells never move; bubbles move between them. The
// point, angle and gap flag are written by the last neighbour lookup that
// returned the cell: where a bubble put there would sit, in which direction
// it lies from the bubble looked from, and whether its row is shifted.
//
// A cell of a grid keeps the grid's board model up to date: whatever bubble
// it takes or gives up, and every change of type, gap flag or mark of the
// bubble it holds, is written into the model's (column, row) at once.
class BubbleCell : public tide::Ref {
  public:
    // An empty cell at (column, row) that keeps `board` (none: no model) up
    // to date. Autoreleased.
    static BubbleCell* create(int column, int row, BoardModel* board = nullptr);
    bool init(int column, int row, BoardModel* board = nullptr);
    ~BubbleCell() override;

    virtual int getCellX() const { return cellX; }
    virtual void setCellX(int column) { cellX = column; }
    virtual int getCellY() const { return cellY; }
    virtual void setCellY(int row) { cellY = row; }
    virtual tide::Vec2 getCellPoint() const { return cellPoint; }
    virtual void setCellPoint(tide::Vec2 point) { cellPoint = point; }
    // Degrees, counter-clockwise from the right: 0 right, 60 right-top, ...
    virtual float getCellAngle() const { return cellAngle; }
    virtual void setCellAngle(float degrees) { cellAngle = degrees; }
    virtual bool getGapBool() const { return gapBool; }
    virtual void setGapBool(bool gap) { gapBool = gap; }

    // The bubble in the cell, or null. The cell keeps a reference so that it
    // never points at a bubble that is gone.
    BubbleSprite* getBubbleSprite() const { return bubble.get(); }
    void setBubbleSprite(BubbleSprite* sprite);
    // Empties the cell and clears its angle and point.
    void resetCell();

    // Writes the bubble held (or none) into the model: type, gap flag, marks.
    void syncBoard() const;
    // The cell no longer keeps a model (its grid has replaced it or is gone).
    void detachBoard() { board_ = nullptr; }

  private:
    int cellX = 0;
    int cellY = 0;
    tide::Vec2 cellPoint;
    float cellAngle = 0;
    bool gapBool = false;
    tide::RefPtr<BubbleSprite> bubble;
    BoardModel* board_ = nullptr;  // the grid's, not owned
};
