package com.quenlade.zorpix;

import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

// Starts the game through the library's own start path, as the phone's
// renderer does (nativeInit on this thread, nativeRender per frame), buys a
// ruby pack in the ruby shop and answers it from another thread, as the
// billing service does, then starts the game again on the same data folder.
// Arguments: libzorpix.so, the test probe library, the asset folder.
public final class NativeStartCheck {
    private static final List<String> failures = new ArrayList<>();
    private static final String PACK_100 = "30000812345607";

    private NativeStartCheck() {}

    private static void expect(String what, Object actual, Object expected) {
        if (!expected.equals(actual)) {
            failures.add(what + ": expected <" + expected + "> but got <" + actual + ">");
        }
    }

    private static void frames(int count) {
        for (int i = 0; i < count; i++) ZorpixActivity.nativeRender();
    }

    private static void fromBillingThread(Runnable work) throws InterruptedException {
        Thread thread = new Thread(work, "billing");
        thread.start();
        thread.join();
    }

    // The order id of the last purchase the library asked this host for.
    private static String lastOrderId(String payCode) {
        String purchase = ZorpixActivity.lastPurchase;
        expect("buyRuby pay code", purchase.startsWith(payCode + "|"), true);
        return purchase.substring(purchase.indexOf('|') + 1);
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: NativeStartCheck LIBZORPIX PROBE ASSETS");
            System.exit(2);
        }
        System.load(args[0]);
        System.load(args[1]);
        Path data = Files.createTempDirectory("zorpix-start");
        try {
            expect("nativeInit", ZorpixActivity.nativeInit(720, 1280, data.toString(), args[2]), true);
            expect("nativeInit again (a new surface)",
                    ZorpixActivity.nativeInit(720, 1280, data.toString(), args[2]), true);
            frames(5);
            int before = NativeTestProbe.storedRubies();
            expect("first launch rubies", before, 10);

            expect("buy the 100-ruby pack", NativeTestProbe.shopBuyPack(5), true);
            String order = lastOrderId(PACK_100);
            expect("order id length at least 19", order.length() >= 19, true);
            final String paid = order;
            fromBillingThread(() -> ZorpixActivity.orderSuccess(PACK_100, paid));
            expect("nothing credited before the game's frame", NativeTestProbe.storedRubies(), before);
            frames(1);
            expect("credited in the game's frame", NativeTestProbe.storedRubies(), before + 100);
            fromBillingThread(() -> ZorpixActivity.orderSuccess(PACK_100, paid));
            frames(2);
            expect("a replayed answer credits nothing", NativeTestProbe.storedRubies(), before + 100);

            // A purchase still open when the game stops; its answer comes
            // before the next start, then the game starts again.
            frames(30);
            expect("buy again", NativeTestProbe.shopBuyPack(5), true);
            final String late = lastOrderId(PACK_100);
            ZorpixActivity.nativeStop();
            fromBillingThread(() -> ZorpixActivity.orderSuccess(PACK_100, late));
            expect("nativeInit after a stop",
                    ZorpixActivity.nativeInit(720, 1280, data.toString(), args[2]), true);
            frames(2);
            expect("the late answer credits once", NativeTestProbe.storedRubies(), before + 200);
            fromBillingThread(() -> ZorpixActivity.orderSuccess(PACK_100, late));
            frames(2);
            expect("and only once", NativeTestProbe.storedRubies(), before + 200);
            ZorpixActivity.nativeStop();
        } finally {
            try (Stream<Path> walk = Files.walk(data)) {
                walk.sorted(Comparator.reverseOrder()).map(Path::toFile).forEach(File::delete);
            }
        }
        if (!failures.isEmpty()) {
            for (String failure : failures) System.err.println("FAILED " + failure);
            System.exit(1);
        }
        System.out.println("native start path: all checks passed");
    }
}
