package com.quenlade.zorpix;

import java.util.ArrayList;
import java.util.List;

// Loads the game's shared library as the phone's host does, calls every
// native entry point and checks what comes back and what reaches the game.
// Arguments: the path of libzorpix.so, then the path of the test probe
// library. Exits 1 on the first run with any mismatch, listing them all.
public final class NativeEntryPointsCheck {
    private static final List<String> failures = new ArrayList<>();

    private static final String PACK_A = "30000812345607";
    private static final String PACK_B = "30000812345602";
    private static final String PACK_C = "30000812345605";

    private NativeEntryPointsCheck() {}

    private static void expect(String what, Object actual, Object expected) {
        if (!expected.equals(actual)) {
            failures.add(what + ": expected <" + expected + "> but got <" + actual + ">");
        }
    }

    private static void expectTrue(String what, boolean condition) {
        if (!condition) failures.add(what);
    }

    private static void checkIdentifiers(String when) {
        expect(when + " getTalkingGameAppId", ZorpixActivity.getTalkingGameAppId(),
                "JVMCHECK0TALKINGDATA0ID000000000");
        expect(when + " getTalkingGameChannelId", ZorpixActivity.getTalkingGameChannelId(), "jvm01");
        expect(when + " getMMAppId", ZorpixActivity.getMMAppId(), "300008123456");
        expect(when + " getMMAppKey", ZorpixActivity.getMMAppKey(), "JVMCHECK0000KEY0");
        expect(when + " getMMMoreGameLink", ZorpixActivity.getMMMoreGameLink(),
                "https://example.com/notice?from=jvm&lang=中文");
    }

    private static void onOtherThread(Runnable work) throws InterruptedException {
        Thread thread = new Thread(work, "host-ui");
        thread.start();
        thread.join();
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: NativeEntryPointsCheck LIBZORPIX PROBE");
            System.exit(2);
        }
        System.load(args[0]);
        System.load(args[1]);

        // Loading registered with both analytics services and did nothing else.
        String loaded = NativeTestProbe.analyticsLines();
        expectTrue("umeng registered at load: " + loaded,
                loaded.contains("\"service\":\"umeng\",\"call\":\"setJavaVM\",\"activity\":"
                        + "\"com/quenlade/zorpix/ZorpixActivity\""));
        expectTrue("talkingdata registered at load: " + loaded,
                loaded.contains("\"service\":\"talkingdata\",\"call\":\"setJavaVM\""));

        // The identifiers come from the configuration file, before any engine exists.
        checkIdentifiers("before the engine,");

        // Before the engine exists: ignored, nothing breaks.
        ZorpixActivity.exitGame();
        ZorpixActivity.orderSuccess(PACK_A, "ORDER-EARLY");
        ZorpixActivity.orderFailed(PACK_A, 1, "early");
        ZorpixActivity.orderCancel(PACK_A);

        NativeTestProbe.startEngine();
        expect("answers before the engine", NativeTestProbe.takeAnswers(), "");

        // The library's calls reach this class through the engine's Java bridge.
        expect("AndroidHelper::getVersion", NativeTestProbe.helperVersion(), "9.8.7-jvm");
        expect("AndroidHelper::getPackageName", NativeTestProbe.helperPackageName(),
                "com.quenlade.zorpix.jvmcheck");
        NativeTestProbe.helperShowMoreGame();
        expect("showMoreGame calls", ZorpixActivity.moreGamePages, 1);

        // A purchase answered on the game's thread is handled at once, and only once.
        NativeTestProbe.helperBuyRuby(PACK_A, "ORDER-1");
        expect("buyRuby arguments", ZorpixActivity.lastPurchase, PACK_A + "|ORDER-1");
        ZorpixActivity.orderSuccess(PACK_A, "ORDER-1");
        expect("orderSuccess", NativeTestProbe.takeAnswers(), "success " + PACK_A + " ORDER-1\n");
        ZorpixActivity.orderSuccess(PACK_A, "ORDER-1");
        ZorpixActivity.orderSuccess(PACK_A, "ORDER-FORGED");
        expect("repeated or unknown success", NativeTestProbe.takeAnswers(), "");

        // Texts beyond ASCII, a surrogate pair among them, cross intact.
        NativeTestProbe.helperBuyRuby(PACK_B, "ORDER-2");
        ZorpixActivity.orderFailed(PACK_B, 9, "支付失败 \uD83D\uDC3C");
        expect("orderFailed", NativeTestProbe.takeAnswers(),
                "failed " + PACK_B + " 9 支付失败 \uD83D\uDC3C\n");

        // From another thread the answer waits for the game's next frame.
        NativeTestProbe.helperBuyRuby(PACK_C, "ORDER-3");
        onOtherThread(() -> ZorpixActivity.orderCancel(PACK_C));
        expect("orderCancel before a frame", NativeTestProbe.takeAnswers(), "");
        NativeTestProbe.stepFrame();
        expect("orderCancel after a frame", NativeTestProbe.takeAnswers(), "cancel " + PACK_C + "\n");

        // Null texts are empty texts, never a crash.
        ZorpixActivity.orderCancel(null);
        ZorpixActivity.orderSuccess(null, null);
        ZorpixActivity.orderFailed(null, 0, null);
        expect("null answers", NativeTestProbe.takeAnswers(), "");

        // The getters answer the host's other threads too.
        final List<String> fromThread = new ArrayList<>();
        onOtherThread(() -> {
            fromThread.add(ZorpixActivity.getTalkingGameAppId());
            fromThread.add(ZorpixActivity.getMMAppKey());
        });
        expect("getters from another thread", fromThread,
                List.of("JVMCHECK0TALKINGDATA0ID000000000", "JVMCHECK0000KEY0"));

        // The exit: the library asks, the host confirms through exitGame.
        NativeTestProbe.helperShowExitGameDialog();
        expect("showExitGameDialog calls", ZorpixActivity.exitDialogs, 1);
        expectTrue("the game runs until the exit is confirmed", !NativeTestProbe.engineEnded());
        ZorpixActivity.exitGame();
        expectTrue("exitGame ends the game", NativeTestProbe.engineEnded());
        NativeTestProbe.stopEngine();

        checkIdentifiers("after the engine,");

        if (!failures.isEmpty()) {
            for (String failure : failures) System.err.println("FAILED " + failure);
            System.exit(1);
        }
        System.out.println("native entry points: all checks passed");
    }
}
