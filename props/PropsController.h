#pragma once

// The loadout of the current round: which props the player brought and how
// many uses are left. One instance per process, made on first use. Every
// flag starts false, every count 0 and the random prop state -1 (none), so
// a round without props reads "nothing bought"; setPropsState loads the
// stored choices at each round start. Main thread only.
class PropsController {
  public:
    static PropsController* createPropsController();
    // Test hook: drops the instance, so the next call starts with no props.
    static void resetForTests();

    virtual ~PropsController() = default;

    // Loads the loadout of the round about to start: the five bought flags from
    // the settings store (each defaulting to its value here), 2 uses of each
    // bought power bubble, big duck and colour bubble (else 0), `state` as the
    // random prop's draw (-1 when the random prop was not bought) and 2
    // slow-downs when that draw is the slow-down (6), else 0.
    void setPropsState(int state);

    // The long aim line ("AimLineProp").
    virtual bool getSightLine() const { return sightLine; }
    virtual void setSightLine(bool on) { sightLine = on; }
    // The big duck ("BigSallyProp").
    virtual bool getBigDuck() const { return bigDuck; }
    virtual void setBigDuck(bool on) { bigDuck = on; }
    // One free revive ("ReviveProp").
    virtual bool getReviveProp() const { return reviveProp; }
    virtual void setReviveProp(bool on) { reviveProp = on; }
    // The power button ("FireBubbleProp").
    virtual bool getPowerBubbleProp() const { return powerBubbleProp; }
    virtual void setPowerBubbleProp(bool on) { powerBubbleProp = on; }
    // The colour button ("ColorBubbleProp").
    virtual bool getColorBubbleProp() const { return colorBubbleProp; }
    virtual void setColorBubbleProp(bool on) { colorBubbleProp = on; }

    // Uses left; a negative value is ignored.
    int getPowerBubbleCount() const { return power_bubble_count; }
    void setPowerBubbleCount(int count);
    int getBigDuckCount() const { return big_duck_count; }
    void setBigDuckCount(int count);
    int getColorBubbleCount() const { return color_bubble_count; }
    void setColorBubbleCount(int count);
    // The prop kind (propType) the random prop drew for this round, -1 for none.
    int getRandomPropsState() const { return randomPropState; }
    // Sets only the draw; setPropsState is the round start's call.
    void setRandomPropsState(int state) { randomPropState = state; }
    // Slow-downs left (no check).
    int getRandomPropsSlowCount() const { return slow_count; }
    void setRandomPropsSlowCount(int count) { slow_count = count; }

  private:
    PropsController() = default;
    static PropsController* instance;

    bool sightLine = false;
    bool bigDuck = false;
    bool reviveProp = false;
    bool powerBubbleProp = false;
    bool colorBubbleProp = false;
    int power_bubble_count = 0;
    int big_duck_count = 0;
    int color_bubble_count = 0;
    int randomPropState = -1;
    int slow_count = 0;
};
