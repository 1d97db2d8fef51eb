/*
 * Runs HTTP requests on a worker thread through one libcurl multi handle and hands the results
 * back to the thread that made the client. A request goes from send into `jobs`, becomes a
 * Transfer in the worker's loop, and returns as an HttpResponse in `ready`, where
 * dispatchResponses picks it up and calls the handler. The two threads meet in the three queues
 * guarded by `mutex`, in the `stop` flag and in the wake-up call. Handlers stay in `pending`,
 * which the worker never touches, so removing an entry there is enough to silence a request.
 */
#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/HttpWaiter.h"

namespace tide {
namespace {

const char* const kTag = "HTTP";
const char* const kUserAgent = "tide/1.0";

std::once_flag gInitOnce;
// Written once inside call_once, which also makes the value visible to every thread that has
// passed through it.
bool gInitOk = false;

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Rounds up so that a tiny limit does not become 0: 0.0004 s gives 0.4 and then 1 ms, while 5 s
// gives 5000. The negated test also sends NaN to 1 ms. The cap of 86400000 ms is one day; it fits
// a 32-bit long and keeps the cast defined for huge or infinite values.
long millisOf(double seconds) {
    // libcurl reads 0 as "no limit", so a limit is at least 1 ms.
    if (!(seconds > 0)) return 1;
    double ms = std::ceil(seconds * 1000.0);
    return ms > 86400000.0 ? 86400000L : static_cast<long>(ms);
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 255 characters is cut off, so use this for short messages only.
std::string format(const char* fmt, ...) {
    char buffer[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// A request waiting for the worker.
struct Job {
    HttpClient::RequestId id = 0;
    HttpRequest request;
    HttpClient::Settings settings;
};

// The main thread's record of a request sent.
using Pending = HttpWaiter;

// One transfer in flight; touched only by the worker and libcurl's callbacks.
struct Transfer {
    HttpClient::RequestId id = 0;
    HttpRequest request;
    size_t maxBodyBytes = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool bodyTooLarge = false;
    // Points at the client's `stop` flag, which outlives the transfer because the destructor joins
    // the worker first.
    const std::atomic<bool>* stop = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first, as it still refers to the header list. A handle added to the
        // multi handle must be removed from it before this runs.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// The cap is enforced here as the bytes arrive, so a server that sends no
// Content-Length, or a wrong one, still cannot make the body grow past it.
size_t onBodyBytes(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // The subtraction cannot wrap, since the body never grows past the cap, and it avoids the
    // overflow that adding the two sizes could cause. With a cap of 10 and 8 bytes held, a chunk
    // of 3 exceeds the 2 left and is refused whole.
    if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
        transfer->bodyTooLarge = true;
        return 0;  // anything but `bytes` aborts the transfer
    }
    // An exception must not travel through libcurl's C frames, so a failed allocation becomes an
    // aborted transfer.
    try {
        transfer->body.append(data, bytes);
    } catch (const std::exception&) {
        return 0;
    }
    return bytes;
}

// libcurl calls this at least about once a second even while a transfer
// stalls, so a stopping client never waits on a silent server.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    // A non-zero return makes libcurl abort the transfer.
    return transfer->stop->load() ? 1 : 0;
}

// Leaves `succeeded` false and `statusCode` 0, the defaults, for requests that never reached a
// server.
HttpResponse failure(HttpClient::RequestId id, const std::string& tag, std::string errorText) {
    HttpResponse response;
    response.requestId = id;
    response.tag = tag;
    response.errorText = std::move(errorText);
    return response;
}

}  // namespace

// The members above `mutex` belong to the main thread and need no lock. `multi` is set before the
// worker starts and cleaned up after it is joined, so both threads can read the pointer freely.
struct HttpClient::Impl {
    std::thread::id mainThread = std::this_thread::get_id();
    Settings settings;
    // Starts at 1 because send returns 0 for a refused call.
    RequestId nextId = 1;
    std::unordered_map<RequestId, Pending> pending;
    bool dispatching = false;

    // Shared with the worker, under `mutex`.
    mutable std::mutex mutex;
    std::deque<Job> jobs;
    std::vector<RequestId> cancelled;
    std::deque<HttpResponse> ready;

    std::atomic<bool> stop{false};
    CURLM* multi = nullptr;
    std::thread worker;
    bool running = false;

    bool onMainThread(const char* what) const {
        if (std::this_thread::get_id() == mainThread) return true;
        TIDE_LOGE(kTag, "%s called off the main thread; ignored", what);
        return false;
    }

    // A wake-up sent while the worker is not polling is remembered by libcurl and ends its next
    // poll at once, so work queued just before the worker goes to sleep is not left waiting.
    void wake() {
        if (multi) curl_multi_wakeup(multi);
    }

    void deliver(HttpResponse response) {
        std::lock_guard<std::mutex> lock(mutex);
        ready.push_back(std::move(response));
    }

    void run();
    std::unique_ptr<Transfer> start(Job& job);
    HttpResponse finish(Transfer& transfer, CURLcode result);
};

// A failed start is not retried: the lambda returns normally, so call_once counts as done and
// later calls keep returning false.
bool HttpClient::globalInit() {
    std::call_once(gInitOnce, [] {
        CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) {
            TIDE_LOGE(kTag, "libcurl did not start: %s", curl_easy_strerror(code));
            return;
        }
        gInitOk = true;
        // Signals are off in every transfer (they are unsafe off the main
        // thread), and only the threaded resolver can then time a lookup out.
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        if (!info || !(info->features & CURL_VERSION_ASYNCHDNS)) {
            TIDE_LOGW(kTag, "libcurl has no asynchronous resolver: name lookups cannot time out");
        }
    });
    return gInitOk;
}

HttpClient::HttpClient() : HttpClient(Settings{}) {}

HttpClient::HttpClient(Settings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = settings;
    // Returning early leaves `running` false, and send then answers each request with a failure
    // response.
    if (!globalInit()) return;
    impl_->multi = curl_multi_init();
    if (!impl_->multi) {
        TIDE_LOGE(kTag, "could not create a transfer set; every request will fail");
        return;
    }
    try {
        // The raw pointer stays valid because the destructor joins the worker before `impl_` is
        // released.
        impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
        impl_->running = true;
    } catch (const std::system_error& error) {
        TIDE_LOGE(kTag, "could not start the worker (%s); every request will fail", error.what());
    }
}

// The order matters: set the flag, wake the worker so it sees the flag, join it, and only then
// free the multi handle it was using.
HttpClient::~HttpClient() {
    impl_->stop = true;
    impl_->wake();
    if (impl_->worker.joinable()) impl_->worker.join();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
    size_t dropped = impl_->pending.size();
    if (dropped > 0) TIDE_LOGD(kTag, "client closed; %zu request(s) dropped unanswered", dropped);
}

HttpClient::RequestId HttpClient::send(HttpRequest request, ResponseHandler handler) {
    if (!impl_->onMainThread("HttpClient::send")) return 0;
    RequestId id = impl_->nextId++;
    Pending entry;
    entry.handler = std::move(handler);
    // Copied now because `request` is moved into the job below.
    entry.method = request.method;
    impl_->pending.emplace(id, std::move(entry));

    if (!impl_->running) {
        // Even this immediate failure goes through `ready`, so the handler does not run inside
        // send.
        impl_->deliver(failure(id, request.tag, "the HTTP client is not available"));
        return id;
    }
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // The job carries its own copy of the settings; later changes on the main thread neither
        // affect it nor race with the worker.
        impl_->jobs.push_back(Job{id, std::move(request), impl_->settings});
    }
    impl_->wake();
    return id;
}

HttpClient::RequestId HttpClient::send(HttpRequest request, ResponseHandler handler,
                                       std::weak_ptr<const void> owner) {
    // Attaching the owner after queuing is fine: even if the response is already in `ready`,
    // handlers run on this same thread, inside dispatchResponses.
    RequestId id = send(std::move(request), std::move(handler));
    auto found = impl_->pending.find(id);
    if (found != impl_->pending.end()) {
        found->second.hasOwner = true;
        found->second.owner = std::move(owner);
    }
    return id;
}

// Erasing the pending entry is what guarantees the handler will not run; the rest only saves work.
// A job still queued is removed before the worker sees it. Otherwise the worker has taken it, and
// the id goes to `cancelled`, which is harmless if the transfer has already finished.
void HttpClient::cancel(RequestId id) {
    if (!impl_->onMainThread("HttpClient::cancel")) return;
    if (impl_->pending.erase(id) == 0) return;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        auto& jobs = impl_->jobs;
        for (auto job = jobs.begin(); job != jobs.end(); ++job) {
            if (job->id == id) {
                jobs.erase(job);
                return;
            }
        }
        impl_->cancelled.push_back(id);
    }
    impl_->wake();
}

void HttpClient::cancelAll() {
    if (!impl_->onMainThread("HttpClient::cancelAll")) return;
    if (impl_->pending.empty()) return;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->jobs.clear();
        // Includes ids whose jobs were just cleared or whose responses are already waiting; the
        // worker ignores ids it has no transfer for.
        for (const auto& entry : impl_->pending) impl_->cancelled.push_back(entry.first);
    }
    impl_->pending.clear();
    impl_->wake();
}

void HttpClient::dispatchResponses() {
    if (!impl_->onMainThread("HttpClient::dispatchResponses")) return;
    if (impl_->dispatching) return;
    std::deque<HttpResponse> batch;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // Taking the whole batch under the lock lets handlers run without it. They may call send
        // or cancel, which lock the same non-recursive mutex.
        batch.swap(impl_->ready);
    }
    impl_->dispatching = true;
    for (HttpResponse& response : batch) {
        // Looked up one at a time: an earlier handler may have cancelled it.
        auto found = impl_->pending.find(response.requestId);
        if (found == impl_->pending.end()) continue;
        // The entry leaves the map before the handler runs, because a send inside the handler can
        // rehash the map and invalidate `found`. Cancelling its own id from the handler then does
        // nothing.
        Pending entry = std::move(found->second);
        impl_->pending.erase(found);

        entry.deliver(*this, response);
    }
    // A plain reset is enough, as HttpWaiter::deliver catches whatever a handler throws.
    impl_->dispatching = false;
}

size_t HttpClient::pendingCount() const {
    return impl_->pending.size();
}

size_t HttpClient::readyCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->ready.size();
}

const HttpClient::Settings& HttpClient::settings() const {
    return impl_->settings;
}
void HttpClient::setSettings(const Settings& settings) {
    // No lock is needed: the worker reads the copy held in each job, not this one.
    impl_->settings = settings;
}
void HttpClient::setConnectTimeout(double seconds) {
    impl_->settings.connectTimeoutSeconds = seconds;
}
void HttpClient::setTotalTimeout(double seconds) {
    impl_->settings.totalTimeoutSeconds = seconds;
}
void HttpClient::setMaxBodyBytes(size_t bytes) {
    impl_->settings.maxBodyBytes = bytes;
}

// The worker: one libcurl transfer set, woken by curl_multi_wakeup whenever
// the main thread queues, cancels or stops.
void HttpClient::Impl::run() {
    // Holds each Transfer through a pointer so that a rehash does not move the objects libcurl
    // points into.
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> active;
    auto drop = [&](RequestId id) {
        auto found = active.find(id);
        if (found == active.end()) return;
        // Removal comes before the erase, whose Transfer destructor cleans up the easy handle.
        curl_multi_remove_handle(multi, found->second->easy);
        active.erase(found);
    };

    while (!stop) {
        std::deque<Job> newJobs;
        std::vector<RequestId> cancels;
        {
            std::lock_guard<std::mutex> lock(mutex);
            newJobs.swap(jobs);
            cancels.swap(cancelled);
        }
        // Cancels may run before the new jobs start: both lists are taken under one lock, and
        // cancel removes a job that is still queued, so no id here belongs to a job in `newJobs`.
        for (RequestId id : cancels) drop(id);
        for (Job& job : newJobs) {
            std::unique_ptr<Transfer> transfer = start(job);
            if (transfer) active.emplace(job.id, std::move(transfer));
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            // Gets back the Transfer pointer that start stored with CURLOPT_PRIVATE.
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (!transfer) continue;
            // The response has to be built before the drop, which destroys the Transfer along with
            // its body and error text.
            HttpResponse response = finish(*transfer, message->data.result);
            drop(transfer->id);  // `message` is invalid from here on
            deliver(std::move(response));
        }
        // Waits for socket activity, libcurl's next timer or a wake-up.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // Detaches what is still in flight; the handles themselves are freed when `active` goes out of
    // scope, while the multi handle still exists.
    for (auto& entry : active) curl_multi_remove_handle(multi, entry.second->easy);
}

// Returns null when the transfer could not begin. A failure response has then already been
// delivered, so the caller has nothing to report, and the Transfer destructor frees what was set
// up.
std::unique_ptr<Transfer> HttpClient::Impl::start(Job& job) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = job.id;
    transfer->request = std::move(job.request);
    transfer->request.url = trimmed(transfer->request.url);
    transfer->maxBodyBytes = job.settings.maxBodyBytes;
    transfer->stop = &stop;
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        deliver(failure(job.id, transfer->request.tag, "could not create a transfer"));
        return nullptr;
    }

    CURL* easy = transfer->easy;
    const HttpRequest& request = transfer->request;
    const Settings& limits = job.settings;
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    // Signals cannot interrupt a worker thread safely; the threaded resolver
    // keeps name lookups under the connect time-out without them.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millisOf(limits.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millisOf(limits.totalTimeoutSeconds));
#if LIBCURL_VERSION_NUM >= 0x075700
    // Lets an aborted transfer leave a hung name lookup behind instead of
    // waiting for it, so closing the client never blocks on DNS.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
#if LIBCURL_VERSION_NUM >= 0x075500
    // The second option covers redirects, so a server cannot send the client on to another scheme
    // such as file or ftp.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // libcurl reads -1 as unlimited redirects, so negative values are turned into 0, which allows
    // none.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS,
                     long(limits.maxRedirects < 0 ? 0 : limits.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes libcurl check that the certificate names the host, in addition to the
    // chain check above.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // An announced length over the cap fails before any byte is read; the
    // write call-back catches everything else.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBodyBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // libcurl skips the progress call-back unless this is 0, and a transfer could then not notice
    // `stop`.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());

    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size lets the body contain NUL bytes. libcurl does not copy the data given
        // to CURLOPT_POSTFIELDS, so it must stay in the Transfer's own request until the end.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    for (const std::string& line : request.headers) {
        // A failed append returns null and leaves the old list intact; assigning the result
        // directly would lose that list.
        curl_slist* grown = curl_slist_append(transfer->headers, line.c_str());
        if (grown) transfer->headers = grown;
    }
    if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    CURLMcode added = curl_multi_add_handle(multi, easy);
    if (added != CURLM_OK) {
        deliver(failure(job.id, request.tag, curl_multi_strerror(added)));
        return nullptr;
    }
    return transfer;
}

// A transfer cut short after its headers may report status 200 and still fail: `succeeded` stays
// false and the partial body is left behind.
HttpResponse HttpClient::Impl::finish(Transfer& transfer, CURLcode result) {
    HttpResponse response;
    response.requestId = transfer.id;
    response.tag = transfer.request.tag;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = status;

    // Tested first because a body stopped by onBodyBytes reaches here as a generic write error,
    // which would hide the real reason.
    if (transfer.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.errorText =
            format("response body is larger than the limit of %zu bytes", transfer.maxBodyBytes);
    } else if (result != CURLE_OK) {
        // libcurl does not fill the buffer for every error, so an empty one falls back to the
        // general text for the code.
        response.errorText =
            transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(result);
    } else if (status < 200 || status > 299) {
        response.errorText = format("the server answered with status %ld", status);
        response.body = std::move(transfer.body);
    } else {
        response.succeeded = true;
        response.body = std::move(transfer.body);
    }
    return response;
}

}  // namespace tide
