/*
 * Drives the SDL window backend end to end, mostly on SDL's dummy video driver. A test pushes
 * events onto SDL's own queue, runs a number of frames, and then checks the touches, key actions,
 * application calls and draw counts that came of them; pushed events take effect only once frames
 * are run. Recorder layers in the scene note what reached them. The fixture turns off audio and
 * real-time pacing, so frame counts are exact. Tests of choices made at creation, such as the
 * renderer, the audio fallback and the window size, build their own backend.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "engine/core/Application.h"
#include "engine/core/Layer.h"
#include "engine/services/ImageCodec.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/KeyboardControl.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Sprite.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace tide {
namespace {

using test::colorNear;

// Every touch it sees, claimed.
class TouchRecorder : public Layer {
  public:
    struct Entry {
        int id;
        char phase;  // 'b'egan, 'm'oved, 'e'nded, 'c'ancelled
        Vec2 at;
    };
    static TouchRecorder* create() {
        auto* layer = createAutoreleased<TouchRecorder>();
        layer->setTouchEnabled(true);
        return layer;
    }
    // The comma notes the touch first and then yields true, the value that claims it.
    bool onTouchBegan(const Touch& t) override { return note(t, 'b'), true; }
    void onTouchMoved(const Touch& t) override { note(t, 'm'); }
    void onTouchEnded(const Touch& t) override { note(t, 'e'); }
    void onTouchCancelled(const Touch& t) override { note(t, 'c'); }
    std::vector<Entry> entries;

  private:
    void note(const Touch& t, char phase) { entries.push_back({t.id, phase, t.location}); }
};

// Counts back presses whichever key they came from: the tests send both Escape and the platform's
// back key.
class BackRecorder : public Layer {
  public:
    static BackRecorder* create() {
        auto* layer = createAutoreleased<BackRecorder>();
        layer->setBackKeyEnabled(true);
        return layer;
    }
    void onBackKey() override { ++presses; }
    int presses = 0;
};

// Goes to the background as the game does: stops the frame loop.
class RecordingApplication : public Application {
  public:
    explicit RecordingApplication(Engine& engine) : engine_(engine) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        engine_.runner().stopAnimation();
    }
    // Undoes the stop above, so the runner animates again after a return to the foreground.
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        engine_.runner().startAnimation();
    }
    // Keeps the calls in order, so a test can see a repeated or swapped one.
    std::vector<std::string> calls;

  private:
    Engine& engine_;
};

// SDL copies the event into its queue, so the local copy may go. Adding it returns 1; 0 means an
// event filter dropped it. The ASSERT ends only this helper, not the test that called it.
void push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The fields not set here are 0, the window id included, so the event names no particular window.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The position is in window points with y downwards, not in design coordinates.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A finger's position is a share of the window, unlike the mouse's: (0.25, 0.5) in a 320 x 480
// window is point (80, 240), or (160, 480) in the design. The touch device is the same for all, so
// only `id` tells fingers apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 5;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// `repeat` marks the extra key-downs sent while a key is held, which the backend has to tell from
// a first press.
SDL_Event key(SDL_Keycode sym, bool repeat = false, Uint32 type = SDL_KEYDOWN, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// A touch recorder that is aimed at: a round that takes shots from (350, 120)
// into the area above y 240.
class AimRecorder : public TouchRecorder, public KeyAimTarget {
  public:
    // Needed beside TouchRecorder::create, which would build a plain TouchRecorder that nothing
    // can aim at.
    static AimRecorder* create() {
        auto* layer = createAutoreleased<AimRecorder>();
        layer->setTouchEnabled(true);
        return layer;
    }
    bool wouldClaimTouch(Vec2) const override { return true; }
    State keyAimState() const override { return state; }
    Vec2 keyAimOrigin() const override { return Vec2(350, 120); }
    Rect keyAimArea() const override { return Rect(0, 240, 640, 660); }
    // Names this layer as the one that takes the aim, so key aims arrive in the same onTouch
    // methods as real touches and are recorded with them.
    const TouchDelegate* keyAimHandler() const override { return this; }
    State state = State::Ready;
};

// A menu with one 100 x 100 button around `at`; counts its presses.
MenuItem* addButton(Node* parent, Vec2 at, int& presses) {
    // The counter is captured by reference, so it has to live as long as the item can be pressed.
    MenuItem* item = MenuItem::create([&presses](Ref*) { ++presses; });
    item->setContentSize(Size(100, 100));
    item->setPosition(at);
    parent->addChild(Menu::create({item}));
    return item;
}

// A 320 x 480 window (half the design size) on SDL's memory-only video
// driver, so it runs without a display; one frame per loop turn.
class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SdlBackendOptions options;
        options.videoDriver = "dummy";
        options.windowWidth = 320;
        options.windowHeight = 480;
        // With audio off, the tests do not depend on a sound device.
        options.audio = false;
        options.realTime = false;
        backend = SdlBackend::create(engine(), options);
        ASSERT_NE(backend, nullptr);
        // Given by address, so the keyboard member must stay alive while the backend runs.
        backend->setKeyboardHandler(&keyboard);
        // Opening a window queues events of its own, such as being shown or gaining focus. They
        // are dropped so that a test sees just what it pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        scene = harness.runNewScene();
    }
    void TearDown() override { backend.reset(); }
    Engine& engine() { return harness.engine(); }
    // Returns the number of frames stepped, which is less than `count` when the loop ends early,
    // as on a quit.
    uint64_t runFrames(uint64_t count) {
        RunLimits limits;
        limits.maxFrames = count;
        return backend->run(engine(), limits);
    }

    // The order of these members matters: they are destroyed last to first, so the backend goes
    // before the keyboard and the engine it was given.
    test::EngineHarness harness;
    KeyboardControl keyboard;
    std::unique_ptr<SdlBackend> backend;
    Scene* scene = nullptr;
};

TEST_F(SdlBackendTest, FrameSizeIsTheWindowsPixels) {
    EXPECT_EQ(backend->outputSize(), Size(320, 480));
    EXPECT_EQ(engine().runner().getFrameSize(), Size(320, 480));
    // The design area is 640 x 960, and 320 / 640 and 480 / 960 both give 0.5, so there are no
    // bars.
    EXPECT_FLOAT_EQ(engine().runner().viewport().scale, 0.5f);
}

TEST_F(SdlBackendTest, DrawsOnlyWhenSomethingVisibleChanged) {
    auto* layer = ColorLayer::create(Color4B{10, 20, 30, 255}, 100, 100);
    scene->addChild(layer);
    // run returns the frames stepped, while framesDrawn counts those painted. The latter adds up
    // over the whole test, hence 1, 2 and 3 below.
    EXPECT_EQ(runFrames(30), 30u);
    EXPECT_EQ(backend->framesDrawn(), 1u) << "a still screen is drawn once";

    RunLimits limits;
    limits.maxFrames = 30;
    int frame = 0;
    // Called before each frame, and returning true lets the loop go on. The move comes at the 10th
    // of 30 frames, so still frames lie on both sides of it.
    limits.beforeFrame = [&] {
        if (++frame == 10) layer->setPosition(50, 50);
        return true;
    };
    backend->run(engine(), limits);
    EXPECT_EQ(backend->framesDrawn(), 2u) << "one move, one frame";

    // The system may have lost the window's contents, so it has to be painted although nothing in
    // the scene changed.
    push(windowEvent(SDL_WINDOWEVENT_EXPOSED));
    runFrames(5);
    EXPECT_EQ(backend->framesDrawn(), 3u) << "an exposed window is painted again";
}

TEST_F(SdlBackendTest, MouseAndFingersAreTouchesInDesignCoordinates) {
    auto* touches = TouchRecorder::create();
    scene->addChild(touches);
    // Window points at half scale: (160, 240) is the design centre.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 160, 240));
    push(mouseMotion(0, 0));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));  // not a touch
    // Window y runs down and design y runs up: y 480, the bottom edge, becomes 0, and the motion
    // to (0, 0) above becomes (0, 960).
    push(mouseButton(SDL_MOUSEBUTTONUP, 160, 480));
    push(mouseMotion(5, 5));  // no button down: nothing
    // The mouse has touch id 0, and fingers take the lowest free id from 1: 77 gets 1 and 78 gets
    // 2. Once 77 is lifted, 79 gets 1.
    push(finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
    push(finger(SDL_FINGERDOWN, 78, 0.75f, 0.25f));
    push(finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
    push(finger(SDL_FINGERDOWN, 79, 0.5f, 1.0f));       // takes the free id 1 again
    push(finger(SDL_FINGERMOTION, 12345, 0.5f, 0.5f));  // never went down: ignored
    // One frame is enough for the whole queue, which is handled in the order it was pushed.
    runFrames(1);

    const std::vector<TouchRecorder::Entry> want = {
        {0, 'b', {320, 480}}, {0, 'm', {0, 960}},   {0, 'e', {320, 0}}, {1, 'b', {160, 480}},
        {2, 'b', {480, 720}}, {1, 'e', {160, 480}}, {1, 'b', {320, 0}},
    };
    // An ASSERT, because the loop below indexes both lists by the same number.
    ASSERT_EQ(touches->entries.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(touches->entries[i].id, want[i].id) << i;
        EXPECT_EQ(touches->entries[i].phase, want[i].phase) << i;
        EXPECT_NEAR(touches->entries[i].at.x, want[i].at.x, 1e-3) << i;
        EXPECT_NEAR(touches->entries[i].at.y, want[i].at.y, 1e-3) << i;
    }
}

TEST_F(SdlBackendTest, KeysAimShootAndGoBack) {
    auto* touches = AimRecorder::create();
    scene->addChild(touches);
    auto* back = BackRecorder::create();
    scene->addChild(back);
    // The aim starts straight up at 90 degrees. Left turns it to 91 and puts the touch down there,
    // Right moves it back to 90, and Space lifts it to shoot.
    push(key(SDLK_LEFT));
    push(key(SDLK_LEFT, true));  // a repeat: the held key turns by frames instead
    push(key(SDLK_LEFT, false, SDL_KEYUP));
    push(key(SDLK_RIGHT));
    push(key(SDLK_RIGHT, false, SDL_KEYUP));
    push(key(SDLK_SPACE));
    push(key(SDLK_ESCAPE));
    push(key(SDLK_ESCAPE, true));  // held: still one back key
    push(key(SDLK_AC_BACK));
    runFrames(1);

    // The aim turns by degrees from the shooter; the touch rests at the aim point.
    const Vec2 origin(350, 120);
    const Rect area(0, 240, 640, 660);
    // The expected points come from the same function the keyboard uses, so they check the angles
    // and the order of events. The comparison of left.x with up.x further down checks the
    // direction by itself.
    const Vec2 left = KeyboardAim::aimPoint(origin, area, 91);
    const Vec2 up = KeyboardAim::aimPoint(origin, area, 90);
    const std::vector<TouchRecorder::Entry> want = {
        {KeyboardAim::kTouchId, 'b', left},
        {KeyboardAim::kTouchId, 'm', up},
        {KeyboardAim::kTouchId, 'e', up},
        // And it rests again, ready for the next shot.
        {KeyboardAim::kTouchId, 'b', up},
    };
    ASSERT_EQ(touches->entries.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(touches->entries[i].id, want[i].id) << i;
        EXPECT_EQ(touches->entries[i].phase, want[i].phase) << i;
        EXPECT_FLOAT_EQ(touches->entries[i].at.x, want[i].at.x) << i;
        EXPECT_FLOAT_EQ(touches->entries[i].at.y, want[i].at.y) << i;
    }
    EXPECT_LT(left.x, up.x);
    // Escape and the platform's back key count once each, and the held Escape adds nothing.
    EXPECT_EQ(back->presses, 2);
}

TEST_F(SdlBackendTest, AHeldKeyTurnsTheAimFrameByFrame) {
    auto* touches = AimRecorder::create();
    scene->addChild(touches);
    push(key(SDLK_RIGHT));
    // A held key does not turn the aim until kHoldFrames have passed, and then turns it one degree
    // a frame: 90 - 1 - 10 = 79.
    runFrames(KeyboardAim::kHoldFrames + 10);
    EXPECT_EQ(keyboard.aim().degrees(), 79) << "one degree at the press, ten held";
    push(key(SDLK_RIGHT, false, SDL_KEYUP));
    runFrames(10);
    EXPECT_EQ(keyboard.aim().degrees(), 79) << "let go: it stops";
    ASSERT_FALSE(touches->entries.empty());
    // Letting go of the key only stops the turning. The touch still rests on the screen, neither
    // lifted nor cancelled.
    EXPECT_EQ(touches->entries.back().phase, 'm');
}

TEST_F(SdlBackendTest, TheMouseClicksAButtonWhileAKeyAimIsHeld) {
    auto* touches = AimRecorder::create();
    scene->addChild(touches);
    int presses = 0;
    // Design (600, 920) at half scale is 300 across and (960 - 920) / 2 = 20 down.
    addButton(scene, {600, 920}, presses);  // window point (300, 20)
    push(key(SDLK_LEFT));
    runFrames(1);
    // Without an aim touch resting at this point, the checks below would say nothing about the
    // mouse taking over.
    ASSERT_TRUE(keyboard.isAimTouchDown());
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 300, 20));
    push(mouseButton(SDL_MOUSEBUTTONUP, 300, 20));
    runFrames(1);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(keyboard.isAimTouchDown()) << "the mouse took over";
    // Just the key's own touch, begun and then given up. The mouse press went to the button and
    // never reached this layer, though it claims touches anywhere.
    ASSERT_EQ(touches->entries.size(), 2u);
    EXPECT_EQ(touches->entries[1].phase, 'c') << "the aim is given up, not fired";
}

TEST_F(SdlBackendTest, WhereNothingAimsTheKeysMoveAndPressTheFocus) {
    int under = 0, other = 0;
    // A button right where the old keyboard touch began, and one beside it.
    addButton(scene, {320, 600}, under);
    addButton(scene, {120, 600}, other);
    // No layer here can be aimed at, so the keys that aim and shoot elsewhere work on the focus
    // instead.
    push(key(SDLK_SPACE));
    runFrames(1);
    EXPECT_EQ(under + other, 0) << "a press with nothing focused only shows the focus";
    EXPECT_NE(keyboard.focus().focused(), nullptr);
    runFrames(KeyboardFocus::kSettleFrames);
    // Right goes to the button at x 320, so Return counts for `under`; the repeat after it adds
    // nothing.
    push(key(SDLK_RIGHT));
    push(key(SDLK_RETURN));
    push(key(SDLK_RETURN, true));  // held: still one press
    runFrames(1);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(other, 0) << "only the focused button is pressed";
    // Shift and Tab step the focus back to the button at x 120, which Space then presses.
    push(key(SDLK_TAB, false, SDL_KEYDOWN, KMOD_LSHIFT));
    push(key(SDLK_SPACE));
    runFrames(1);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(under, 1);
}

TEST_F(SdlBackendTest, FocusAndMinimisingSendTheAppToTheBackgroundOnce) {
    RecordingApplication app(engine());
    backend->setApplication(&app);
    auto* touches = TouchRecorder::create();
    scene->addChild(touches);
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 160, 240));
    // Losing focus sends the app to the background, and being minimised after that must not do so
    // again. Being restored is not enough to return; that takes the focus.
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));  // still without focus
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    push(mouseButton(SDL_MOUSEBUTTONUP, 160, 240));  // its press was cancelled
    // All the events are handled before the first frame, so the app is back in the foreground by
    // then and no frame is lost.
    EXPECT_EQ(runFrames(3), 3u);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    // The press was cancelled on the way to the background. The button-up that follows has no
    // touch left to end, so there is no third entry.
    ASSERT_EQ(touches->entries.size(), 2u);
    EXPECT_EQ(touches->entries[0].phase, 'b');
    EXPECT_EQ(touches->entries[1].phase, 'c');
    EXPECT_TRUE(engine().runner().isAnimating());
}

// A game in the background may be killed without notice: its store's journal
// is folded into the file before the application hears of it.
TEST_F(SdlBackendTest, GoingToTheBackgroundIsASafePointForTheStore) {
    test::TempFolder folder;
    const std::string path = folder.file("settings.db");
    engine().setSettings(SettingsStore::open(path));
    SettingsStore& store = engine().settings();
    for (int score : {1, 2}) {  // the first commit after opening is a safe point itself
        store.setIntegerForKey("HistoryHighScore", score);
        ASSERT_TRUE(store.flush());
    }
    // Makes sure the write-ahead log holds something first; otherwise finding it empty later would
    // prove nothing.
    ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    runFrames(1);
    // The log is emptied rather than removed: file_size throws if the file is not there.
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
    engine().setSettings(nullptr);  // closed while its folder is there
}

TEST_F(SdlBackendTest, NothingStepsInTheBackgroundAndClosingEnds) {
    RecordingApplication app(engine());
    backend->setApplication(&app);
    int stepped = 0;
    scene->schedule("count", [&](float) { ++stepped; });
    // Nothing brings the focus back in this test, so the runner stays stopped from here on.
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // The loop must go on taking events while the app is in the background, or it would never see
    // the quit. It steps no frame in doing so.
    EXPECT_EQ(runFrames(100), 0u);
    EXPECT_EQ(stepped, 0);
    EXPECT_TRUE(engine().runner().hasEnded());
    EXPECT_EQ(app.calls, std::vector<std::string>{"background"});
}

TEST_F(SdlBackendTest, WindowTakesGeneratedPixelsAndScreenshotsWhatItShows) {
    PixelBuffer red = test::solidPicture(8, 8, test::kRed);
    Texture* texture = engine().textures().addTextureFromPixels("gen:red", 8, 8, red.rgba);
    ASSERT_NE(texture, nullptr);
    scene->addChild(ColorLayer::create(test::kWhite));
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(320, 480);
    // 8 x 8 pixels at scale 10 are 80 x 80 design units, or 40 x 40 window pixels around the
    // centre. Window pixel (160, 240) therefore lies well inside, and (10, 10) shows the white
    // layer.
    sprite->setScale(10);
    scene->addChild(sprite);
    runFrames(1);
    // The pixels are needed until the first draw hands them to the renderer. After that the
    // texture no longer keeps them in memory.
    EXPECT_EQ(texture->pixels(), nullptr) << "uploaded and freed";
    EXPECT_EQ(backend->rendererStats().textureUploads, 1u);

    test::PictureFolder folder;
    const std::string path = folder.path("window.png");
    ASSERT_TRUE(backend->saveScreenshot(engine(), path));
    auto shot = decodeImage(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 320);
    EXPECT_EQ(shot->height, 480);
    EXPECT_TRUE(colorNear(test::pixelOf(*shot, 160, 240), test::kRed));
    EXPECT_TRUE(colorNear(test::pixelOf(*shot, 10, 10), test::kWhite));
    // Still one upload: the screenshot uses the texture the renderer already has.
    EXPECT_EQ(backend->rendererStats().textureUploads, 1u);
}

TEST_F(SdlBackendTest, ResizingRefitsTheDesignArea) {
    SDL_Window* window = nullptr;
    // SDL numbers windows upwards from 1 and does not start again when one closes, so the id
    // depends on how many this process has opened. The bound of 64 has to stay above that number.
    for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    // The backend is not told directly: it has to pick up the new size during the next run.
    SDL_SetWindowSize(window, 800, 400);
    runFrames(1);
    EXPECT_EQ(engine().runner().getFrameSize(), Size(800, 400));
    // Height-bound: scale 400 / 960, bars left and right.
    EXPECT_NEAR(engine().runner().viewport().scale, 400.0f / 960, 1e-5);
    // The design's 640 units take about 267 of the 800 pixels, which leaves about 267 on either
    // side.
    EXPECT_GT(engine().runner().viewport().offset.x, 0);
}

TEST_F(SdlBackendTest, RealTimeLoopSleepsBetweenFramesAndStops) {
    // The same loop paced by the clock: it runs the frames asked for and,
    // the screen being still, draws once.
    backend.reset();
    // Unlike in the fixture, realTime keeps its default here. This backend also gets no keyboard
    // handler, as no keys are sent.
    SdlBackendOptions options;
    options.videoDriver = "dummy";
    options.windowWidth = 320;
    options.windowHeight = 480;
    options.audio = false;
    backend = SdlBackend::create(engine(), options);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(runFrames(6), 6u);
    EXPECT_EQ(backend->framesDrawn(), 1u);
}

// Not a fixture case: it swaps the audio driver for one that cannot exist.
TEST(SdlBackendAudioTest, WithoutASoundDeviceTheRecorderStays) {
    test::EngineHarness harness;
    const char* previous = getenv("SDL_AUDIODRIVER");
    // Copied, because the pointer from getenv may no longer hold once setenv changes the variable.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "zx-no-such-driver", 1);
    SdlBackendOptions options;
    options.videoDriver = "dummy";
    options.windowWidth = 64;
    options.windowHeight = 96;
    options.realTime = false;
    // Audio is left on in the options, so this attempts to open a sound device and has to succeed
    // without one.
    auto backend = SdlBackend::create(harness.engine(), options);
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    // The variable is already back in place here, so a failing ASSERT cannot leave it changed for
    // later tests.
    ASSERT_NE(backend, nullptr);
    // The harness's recording audio engine is still installed: without a device, the backend must
    // not replace it.
    EXPECT_NE(dynamic_cast<RecordingAudioEngine*>(&harness.engine().audio()), nullptr);
}

TEST(SdlBackendCreateTest, NeedsTheDesignSizeFirst) {
    // A bare engine instead of the harness, because here the design size must still be unset for
    // the first attempt.
    Engine engine;
    SdlBackendOptions options;
    options.videoDriver = "dummy";
    options.audio = false;
    EXPECT_EQ(SdlBackend::create(engine, options), nullptr);
    engine.runner().setDesignResolutionSize(Size(200, 300));
    // The options give no window size, so the window takes it from the design area.
    auto backend = SdlBackend::create(engine, options);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->outputSize(), Size(200, 300)) << "the design area at 1:1";
}

// The lines of `log` saying which renderer draws.
std::vector<std::string> rendererLines(const test::LogCapture& log) {
    std::vector<std::string> found;
    // rfind with position 0 can only match at the very start, so this keeps lines that begin with
    // the prefix, not those that merely contain it.
    for (const auto& line : log.lines())
        if (line.tag == "SDL" && line.text.rfind("renderer: ", 0) == 0) found.push_back(line.text);
    return found;
}

// Everything but the renderer is fixed, so the tests that use this differ by that choice alone.
SdlBackendOptions smallDummyWindow(SdlRendererChoice choice) {
    SdlBackendOptions options;
    options.videoDriver = "dummy";
    options.windowWidth = 320;
    options.windowHeight = 480;
    options.audio = false;
    options.realTime = false;
    options.renderer = choice;
    return options;
}

TEST(SdlBackendRendererTest, SoftwareDrawsWithSdlsSoftwareRendererOnAPlainSurface) {
    test::EngineHarness harness;
    std::unique_ptr<SdlBackend> backend;
    // The renderer is announced while the backend is created, so the capture has to start before
    // that, and at Info so that it takes in plain messages.
    test::LogCapture log(LogLevel::Info);
    backend = SdlBackend::create(harness.engine(), smallDummyWindow(SdlRendererChoice::Software));
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->rendererName(), "software");
    EXPECT_EQ(rendererLines(log), std::vector<std::string>{"renderer: software (asked for)"})
        << log.all();
    // No GL texture behind the window's surface while the window lives.
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    // SDL gives null for a hint that has no value, which is compared here as empty text.
    EXPECT_STREQ(hint ? hint : "", "0");
    harness.runNewScene()->addChild(ColorLayer::create(test::kWhite));
    RunLimits limits;
    limits.maxFrames = 2;
    EXPECT_EQ(backend->run(harness.engine(), limits), 2u);
    EXPECT_GE(backend->framesDrawn(), 1u);
    EXPECT_EQ(backend->outputSize(), Size(320, 480));
    backend.reset();
    // The hint goes with the window: a later one chooses afresh.
    const char* after = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    // SDL answers a hint nobody has set from the environment variable of the same name. Once the
    // window's own setting is gone, the two must therefore agree.
    const char* environment = getenv("SDL_FRAMEBUFFER_ACCELERATION");
    EXPECT_STREQ(after ? after : "", environment ? environment : "");
}

TEST(SdlBackendRendererTest, AutoAndGpuTakeWhatSdlOffersAndSayWhy) {
    for (SdlRendererChoice choice : {SdlRendererChoice::Auto, SdlRendererChoice::Gpu}) {
        test::EngineHarness harness;
        test::LogCapture log(LogLevel::Info);
        auto backend = SdlBackend::create(harness.engine(), smallDummyWindow(choice));
        ASSERT_NE(backend, nullptr) << rendererChoiceName(choice);
        const std::string name = backend->rendererName();
        ASSERT_FALSE(name.empty());
        const std::vector<std::string> lines = rendererLines(log);
        // One choice, one line, even if several renderers were tried on the way.
        ASSERT_EQ(lines.size(), 1u) << log.all();
        // "renderer: NAME (WHY)", WHY not empty.
        const std::string start = "renderer: " + name + " (";
        EXPECT_EQ(lines[0].rfind(start, 0), 0u) << lines[0];
        // With an empty reason the line would be exactly one character longer than `start`, for
        // the closing bracket. Anything beyond that is the reason.
        EXPECT_GT(lines[0].size(), start.size() + 1) << lines[0];
        EXPECT_EQ(lines[0].back(), ')') << lines[0];
        // The memory-only driver has no GL: SDL falls back to software and
        // the line says it found nothing accelerated.
        if (name == "software") {
            EXPECT_NE(lines[0].find("no accelerated renderer"), std::string::npos) << lines[0];
        }
        EXPECT_EQ(softwareRasteriserIn(lines[0]), "") << "kept a software GL: " << lines[0];
    }
}

TEST(SdlBackendDisplayTest, OpensARealWindowWhenThereIsADisplay) {
    test::EngineHarness harness;
    // No video driver is named, so SDL picks the platform's own and creation fails where there is
    // no display.
    SdlBackendOptions options;
    options.audio = false;
    test::LogCapture log(LogLevel::Info);
    auto backend = SdlBackend::create(harness.engine(), options);
    // scripts/test runs this under a virtual X server and insists on it.
    if (!backend && getenv("ZX_DISPLAY_REQUIRED")) FAIL() << "no display, yet one was promised";
    // On a machine without a display this counts as skipped. With ZX_DISPLAY_REQUIRED set, the
    // check above has already made it a failure.
    if (!backend) GTEST_SKIP() << "no display";
    // Auto never keeps an OpenGL that draws on the processor.
    const std::vector<std::string> lines = rendererLines(log);
    ASSERT_EQ(lines.size(), 1u) << log.all();
    EXPECT_EQ(lines[0].rfind("renderer: " + backend->rendererName() + " (", 0), 0u) << lines[0];
    if (backend->rendererName() != "software") {
        EXPECT_EQ(softwareRasteriserIn(lines[0]), "") << lines[0];
    }
    harness.runNewScene()->addChild(ColorLayer::create(test::kWhite));
    RunLimits limits;
    limits.maxFrames = 10;
    EXPECT_EQ(backend->run(harness.engine(), limits), 10u);
    // Not an exact count as on the dummy driver, because a real window system may ask for more
    // paints of its own accord.
    EXPECT_GE(backend->framesDrawn(), 1u);
    // No window size was asked for, so the test relies only on there being some width.
    EXPECT_GT(backend->outputSize().width, 0);
}

}  // namespace
}  // namespace tide
