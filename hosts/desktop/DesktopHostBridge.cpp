/*
 * Answers the game's calls to its host activity by method name, once HostMethods::accepts has
 * passed the class, name, signature and arguments. Text queries are answered at once from the
 * configuration, while the exit question and purchases are queued for a later frame and come back
 * to the game through HostEntryPoints. The page of more games is opened by starting xdg-open as a
 * child process, whose id stays in launched_ until reapLaunchedPrograms collects it. Queued tasks
 * carry copies of what they need and never touch the bridge.
 */
#include "DesktopHostBridge.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Random48.h"
#include "engine/services/HostSignature.h"
#include "platform/AndroidHelper.h"
#include "platform/GameThreadQueue.h"
#include "platform/HostEntryPoints.h"
#include "platform/HostMethods.h"

extern char** environ;

namespace {

constexpr const char* kTag = "DesktopHost";
// The result code of a declined payment: the game does not read it.
constexpr int kDeclinedResultCode = 1;

// Returns the first match in list order, or empty text when no folder has one. With the search
// path "/a::/b" it tries /a/name, skips the empty middle entry, then tries /b/name.
std::string findProgram(const std::string& name, const std::string& searchPath) {
    size_t start = 0;
    // The last entry has no colon after it, so end becomes the size and start the size plus one,
    // which ends the loop. An empty search path gives one pass with an empty folder and finds
    // nothing.
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(':', start);
        if (end == std::string::npos) end = searchPath.size();
        const std::string folder = searchPath.substr(start, end - start);
        // An empty entry means the working folder in PATH; a launcher never looks there.
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            struct stat info {};
            // stat follows symbolic links, so a link to a program counts. The regular-file test is
            // needed because a folder can pass the X_OK check too.
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return "";
}

}  // namespace

DesktopHostBridge::DesktopHostBridge(Options options) : options_(std::move(options)) {}

DesktopHostBridge::~DesktopHostBridge() {
    // Does not wait: a program that is still running is left alone, so closing the game is not
    // held up by it.
    reapLaunchedPrograms(false);
}

std::string DesktopHostBridge::callStaticString(const std::string& className,
                                                const std::string& method,
                                                const std::string& signature,
                                                const tide::HostArgs& args) {
    if (!HostMethods::accepts(kTag, tide::HostCallKind::String, className, method, signature, args))
        return "";
    if (method == "getVersionName") return options_.config.displayVersion;
    if (method == "getPackName") return options_.config.packageName;
    return "";
}

void DesktopHostBridge::callStaticVoid(const std::string& className, const std::string& method,
                                       const std::string& signature, const tide::HostArgs& args) {
    if (!HostMethods::accepts(kTag, tide::HostCallKind::Void, className, method, signature, args))
        return;
    if (method == "showExitGameDialog") {
        // Copies, not the bridge: the answer may come after the bridge is replaced.
        ExitDialog confirm = options_.confirmExit;
        GameThreadQueue::getInstance().postNextFrame("showExitGameDialog", [confirm] {
            // The emptiness test must come first, because calling an empty std::function throws.
            if (!confirm || confirm()) {
                HostEntryPoints::exitGame();
            } else {
                TIDE_LOGI(kTag, "the player stays");
            }
        });
    } else if (method == "showMoreGame") {
        showMoreGame();
    } else if (method == "buyRuby") {
        // Indexing args and std::get without a check both rest on accepts having matched the
        // signature above; std::get throws on an argument of another type.
        const std::string payCode = std::get<std::string>(args[0].value);
        const std::string orderId = std::get<std::string>(args[1].value);
        BillingChooser choose = options_.chooseBillingAnswer;
        // One task, one answer: exactly one of the three callbacks, whatever the chooser does.
        GameThreadQueue::getInstance().postNextFrame("buyRuby", [choose, payCode, orderId] {
            const BillingAnswer answer = choose ? choose(payCode, orderId) : BillingAnswer::Cancel;
            switch (answer) {
                case BillingAnswer::Approve:
                    TIDE_LOGI(kTag, "billing stand-in: %s approved (no money taken)",
                              orderId.c_str());
                    HostEntryPoints::orderSuccess(payCode, orderId);
                    break;
                case BillingAnswer::Fail:
                    TIDE_LOGI(kTag, "billing stand-in: %s failed", orderId.c_str());
                    HostEntryPoints::orderFailed(
                        payCode, kDeclinedResultCode,
                        "the desktop billing stand-in declined the payment");
                    break;
                case BillingAnswer::Cancel:
                    TIDE_LOGI(kTag, "billing stand-in: %s cancelled", orderId.c_str());
                    HostEntryPoints::orderCancel(payCode);
                    break;
            }
        });
    }
}

int64_t DesktopHostBridge::callStaticLong(const std::string& className, const std::string& method,
                                          const std::string& signature,
                                          const tide::HostArgs& args) {
    // The host has no method returning a number; this logs the refusal.
    HostMethods::accepts(kTag, tide::HostCallKind::Long, className, method, signature, args);
    return 0;
}

void DesktopHostBridge::showMoreGame() {
    // Collects the openers of earlier calls first, so that ended children do not pile up as
    // zombies during a long run.
    reapLaunchedPrograms(false);
    const std::string& link = options_.config.moreGameLink;
    if (link.empty()) {
        TIDE_LOGI(kTag, "no page of more games is configured");
        return;
    }
    // xdg-open also opens local files and other schemes, so the link is limited to web addresses
    // before it gets there.
    if (!HostMethods::isWebLink(link)) {
        TIDE_LOGE(kTag, "the more-games link is not an http(s) address, not opened: %s",
                  link.c_str());
        return;
    }
    // A search path that is set but empty finds nothing and does not fall back to PATH. The getenv
    // result is tested because a std::string must not be built from a null pointer.
    const std::string searchPath =
        options_.programSearchPath ? *options_.programSearchPath
                                   : std::string(std::getenv("PATH") ? std::getenv("PATH") : "");
    const std::string opener = findProgram("xdg-open", searchPath);
    if (opener.empty()) {
        TIDE_LOGI(kTag, "xdg-open not found; the page of more games is %s", link.c_str());
        return;
    }
    // An argument vector, never a shell line: the link reaches xdg-open as one argument.
    std::string program = opener;
    // posix_spawn wants writable char pointers, hence the copies. They need to live only until the
    // call returns.
    std::string argument = link;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so strerror gets that value and not errno. Zero
    // means the child was started, not that a page was opened.
    const int error = ::posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        TIDE_LOGE(kTag, "cannot start %s (%s); the page of more games is %s", opener.c_str(),
                  std::strerror(error), link.c_str());
        return;
    }
    TIDE_LOGI(kTag, "opening the page of more games: %s", link.c_str());
    launched_.push_back(pid);
}

void DesktopHostBridge::reapLaunchedPrograms(bool wait) {
    for (auto it = launched_.begin(); it != launched_.end();) {
        int status = 0;
        // With WNOHANG a child that is still running gives 0 and stays in the list. The blocking
        // form can be interrupted by a signal, and then the same id is waited for again.
        pid_t done = ::waitpid(*it, &status, wait ? 0 : WNOHANG);
        if (done == 0) {
            ++it;
        } else {
            // Ended, or no longer ours to wait for (ECHILD): either way it is gone.
            if (done < 0 && errno == EINTR && wait) continue;
            it = launched_.erase(it);
        }
    }
}

void DesktopHostBridge::waitForLaunchedPrograms() {
    reapLaunchedPrograms(true);
}

std::optional<BillingAnswer> DesktopHostBridge::parseBillingAnswer(const std::string& text) {
    if (text == "approve") return BillingAnswer::Approve;
    if (text == "fail") return BillingAnswer::Fail;
    if (text == "cancel") return BillingAnswer::Cancel;
    return std::nullopt;
}

DesktopHostBridge::BillingChooser DesktopHostBridge::randomBillingAnswer(uint64_t seed) {
    // Shared, because std::function copies its captures and callStaticVoid copies the chooser for
    // each purchase. A generator held by value would restart from the same state in each copy and
    // repeat the same answer.
    auto dice = std::make_shared<tide::Random48>();
    // Keeps the low 31 bits, which fit a long of any width; seeds that differ only above them give
    // the same answers.
    dice->seed(static_cast<long>(seed & 0x7FFFFFFFULL));
    return [dice](const std::string&, const std::string&) {
        const double draw = dice->nextDouble();
        if (draw < kRandomApproveChance) return BillingAnswer::Approve;
        // With a chance of 0.6 the second limit is (1 + 0.6) / 2 = 0.8: a draw of 0.5 approves,
        // 0.7 fails and 0.9 cancels.
        return draw < (1 + kRandomApproveChance) / 2 ? BillingAnswer::Fail : BillingAnswer::Cancel;
    };
}

DesktopHostBridge::BillingChooser DesktopHostBridge::fixedBillingAnswer(BillingAnswer answer) {
    return [answer](const std::string&, const std::string&) { return answer; };
}
