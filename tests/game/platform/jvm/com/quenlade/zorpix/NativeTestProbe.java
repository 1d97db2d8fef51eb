package com.quenlade.zorpix;

// What the check needs from inside the game library that the host never
// asks for: an engine on this thread, its frames, and what reached the game.
final class NativeTestProbe {
    private NativeTestProbe() {}

    // Makes an engine on the calling thread, the game's thread from then on,
    // with the JNI host bridge and handlers that note each purchase answer.
    static native void startEngine();

    static native void stopEngine();

    static native void stepFrame();

    static native boolean engineEnded();

    // The library's calls into this host class (AndroidHelper).
    static native String helperVersion();

    static native String helperPackageName();

    static native void helperShowExitGameDialog();

    static native void helperShowMoreGame();

    static native void helperBuyRuby(String payCode, String orderId);

    // The purchase answers the game's handlers received since the last call, one a line.
    static native String takeAnswers();

    // The analytics events recorded so far, one JSON object a line.
    static native String analyticsLines();

    // For the start path check: the stored rubies of the running game, and a
    // press of the buy button of ruby pack `index` (0 cheapest) in the ruby
    // shop, which opens over the running scene; false when nothing started.
    static native int storedRubies();

    static native boolean shopBuyPack(int index);
}
