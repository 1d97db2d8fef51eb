package com.quenlade.zorpix;

// The host activity as the native entry point check sees it: the static
// methods the library calls, answering test values and counting the calls,
// and the native methods the library exports.
public final class ZorpixActivity {
    static int exitDialogs = 0;
    static int moreGamePages = 0;
    static String lastPurchase = "";

    private ZorpixActivity() {}

    public static String getVersionName() {
        return "9.8.7-jvm";
    }

    public static String getPackName() {
        return "com.quenlade.zorpix.jvmcheck";
    }

    public static void showExitGameDialog() {
        exitDialogs++;
    }

    public static void showMoreGame() {
        moreGamePages++;
    }

    public static void buyRuby(String payCode, String orderId) {
        lastPurchase = payCode + "|" + orderId;
    }

    public static native void exitGame();

    public static native String getTalkingGameAppId();

    public static native String getTalkingGameChannelId();

    public static native String getMMAppId();

    public static native String getMMAppKey();

    public static native String getMMMoreGameLink();

    public static native void orderSuccess(String payCode, String orderId);

    public static native void orderFailed(String payCode, int resultCode, String message);

    public static native void orderCancel(String payCode);

    // The renderer's entries: the first surface starts the game on the
    // calling thread; each frame steps it.
    public static native boolean nativeInit(int width, int height, String dataFolder,
            String assetsFolder);

    public static native void nativeRender();

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    public static native void nativeStop();
}
