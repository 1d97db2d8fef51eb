#pragma once

#include <string>

// The library's calls into the host activity (the Java class
// "com/quenlade/zorpix/ZorpixActivity"), made through the engine's host
// bridge (tide::Engine::get().host()). A host method that cannot be found, or
// no engine running, makes the call do nothing and a text getter return "".
// Game thread only, like everything that touches the engine.
class AndroidHelper {
  public:
    // The host class, in JNI form.
    static constexpr const char* kActivityClass = "com/quenlade/zorpix/ZorpixActivity";

    // The display version ("1.0.0"); "" when the host has none.
    static std::string getVersion();
    // The application's package name; "" when the host has none.
    static std::string getPackageName();
    // Asks the host to confirm leaving the game (back key on the main menu);
    // on confirmation the host calls the native exitGame entry.
    static void showExitGameDialog();
    // Opens the host's page of more games.
    static void showMoreGame();
    // Starts a ruby purchase: the order is recorded in the ledger and made
    // durable first (PurchaseOrders::start), then the host is asked to charge.
    // The host answers once, through HostEntryPoints, with orderSuccess,
    // orderFailed or orderCancel for `payCode`. False, the host never asked,
    // without an engine or when the order could not be recorded.
    static bool buyRuby(const std::string& payCode, const std::string& orderId);

    AndroidHelper() = delete;
};
