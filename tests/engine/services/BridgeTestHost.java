package tide.test;

// The host side of the JNI bridge tests: static methods of the shapes the
// game calls, plus a few that fail in the ways a real host can.
public final class BridgeTestHost {
    private static String lastPurchase = "";
    private static int voidCalls = 0;

    private BridgeTestHost() {}

    public static String getVersionName() {
        return "2.1.0";
    }

    public static String describe(String text, int count) {
        return text + "x" + count;
    }

    public static String echo(String text) {
        return text;
    }

    // UTF-16 code units, so a character beyond the BMP counts as two.
    public static int utf16Length(String text) {
        return text.length();
    }

    public static void buyRuby(String payCode, String orderId) {
        lastPurchase = payCode + "|" + orderId;
        voidCalls++;
    }

    public static String lastPurchase() {
        return lastPurchase;
    }

    public static int voidCalls() {
        return voidCalls;
    }

    public static long add(long a, int b) {
        return a + b;
    }

    public static boolean isPositive(double value) {
        return value > 0;
    }

    public static String nothing() {
        return null;
    }

    public static String fail(String why) {
        throw new IllegalStateException(why);
    }

    public static void failVoid() {
        throw new IllegalStateException("void failure");
    }
}
