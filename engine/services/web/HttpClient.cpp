// The browser's HTTP client: the same contract as the native one, with the
// transfers made by the browser (emscripten_fetch). The page has one thread:
// the browser calls back between frames, and responses wait for the next
// dispatchResponses as they do natively. The browser follows redirects and
// checks certificates itself; it knows no separate connect time-out, so the
// total time-out bounds the whole request.
#include "engine/services/HttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cmath>
#include <deque>
#include <exception>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/HttpWaiter.h"

namespace tide {
namespace {

constexpr const char* kTag = "HTTP";

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool isHttpUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

unsigned long millisOf(double seconds) {
    // The browser reads 0 as "no limit", so a limit is at least 1 ms.
    if (!(seconds > 0)) return 1;
    const double ms = std::ceil(seconds * 1000.0);
    return ms > 86400000.0 ? 86400000UL : static_cast<unsigned long>(ms);
}

HttpResponse failure(HttpClient::RequestId id, const std::string& tag, std::string errorText) {
    HttpResponse response;
    response.requestId = id;
    response.tag = tag;
    response.errorText = std::move(errorText);
    return response;
}

}  // namespace

struct HttpClient::Impl {
    struct Pending;

    // One request the browser is carrying out; the fetch's user data.
    struct Transfer {
        Impl* impl = nullptr;
        RequestId id = 0;
        std::string tag;
        size_t maxBodyBytes = 0;
        // What the fetch borrows until it is closed.
        std::string method;
        std::string url;
        std::string body;
        std::vector<std::string> headerText;
        std::vector<const char*> headers;
        emscripten_fetch_t* fetch = nullptr;
        // Set before the fetch is closed: closing an unfinished fetch calls
        // its error handler at once, which must then do nothing.
        bool closing = false;
    };

    struct Pending : HttpWaiter {
        std::unique_ptr<Transfer> transfer;  // null once it finished
    };

    Settings settings;
    RequestId nextId = 1;
    std::unordered_map<RequestId, Pending> pending;
    std::deque<HttpResponse> ready;
    bool dispatching = false;

    void close(Transfer& transfer) {
        if (!transfer.fetch) return;
        transfer.closing = true;
        emscripten_fetch_t* fetch = transfer.fetch;
        transfer.fetch = nullptr;
        // Closing a fetch frees it but leaves its request running, whose
        // later events would write into the freed fetch: stop the request
        // first (its last event comes during the abort, the fetch still alive).
        // clang-format off
        EM_ASM({
            var request = Fetch.xhrs[$0 - 1];
            if (request && request.readyState > 0 && request.readyState < 4) request.abort();
        }, fetch->id);
        // clang-format on
        emscripten_fetch_close(fetch);
    }

    // The fetch ended one way or another: its response waits for dispatch,
    // and the transfer goes (the fetch is closed first; nothing calls back
    // after that).
    void finish(Transfer& transfer, HttpResponse response) {
        const RequestId id = transfer.id;
        ready.push_back(std::move(response));
        auto found = pending.find(id);
        if (found == pending.end()) return;
        std::unique_ptr<Transfer> owned = std::move(found->second.transfer);
        close(transfer);
    }

    static HttpResponse responseOf(Transfer& transfer, emscripten_fetch_t* fetch, bool loaded) {
        HttpResponse response;
        response.requestId = transfer.id;
        response.tag = transfer.tag;
        // 65535 is the fetch library's mark for an aborted transfer.
        response.statusCode = fetch->status == 65535 ? 0 : fetch->status;
        if (loaded && fetch->numBytes > transfer.maxBodyBytes) {
            response.errorText =
                "body over the limit of " + std::to_string(transfer.maxBodyBytes) + " bytes";
            return response;
        }
        if (loaded && fetch->data)
            response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        if (response.statusCode >= 200 && response.statusCode < 300 && loaded) {
            response.succeeded = true;
        } else if (response.statusCode != 0) {
            response.errorText = "HTTP status " + std::to_string(response.statusCode);
        } else {
            // Timed out, refused by the network or by the page's origin rules.
            response.errorText = "no response (time-out, network error or cross-origin refusal)";
        }
        return response;
    }

    static void onSuccess(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        if (transfer->closing) return;
        transfer->impl->finish(*transfer, responseOf(*transfer, fetch, true));
    }

    static void onError(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        if (transfer->closing) return;
        // An error status (404 ...) keeps its body; a cut-off transfer has none.
        const bool answered = fetch->status != 0 && fetch->status != 65535;
        transfer->impl->finish(*transfer, responseOf(*transfer, fetch, answered));
    }

    static void onProgress(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        if (transfer->closing) return;
        const uint64_t seen = fetch->dataOffset + fetch->numBytes;
        if (seen <= transfer->maxBodyBytes && fetch->totalBytes <= transfer->maxBodyBytes) return;
        HttpResponse response =
            failure(transfer->id, transfer->tag,
                    "body over the limit of " + std::to_string(transfer->maxBodyBytes) + " bytes");
        response.statusCode = fetch->status;
        transfer->impl->finish(*transfer, std::move(response));
    }

    void start(RequestId id, HttpRequest request, Pending& entry) {
        auto transfer = std::make_unique<Transfer>();
        transfer->impl = this;
        transfer->id = id;
        transfer->tag = request.tag;
        transfer->maxBodyBytes = settings.maxBodyBytes;
        transfer->method = httpMethodName(request.method);
        transfer->url = trimmed(request.url);
        if (!isHttpUrl(transfer->url)) {
            ready.push_back(failure(id, request.tag, "not an http(s) address: " + transfer->url));
            return;
        }
        for (const std::string& line : request.headers) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos || colon == 0) {
                ready.push_back(failure(id, request.tag, "malformed header line: " + line));
                return;
            }
            transfer->headerText.push_back(trimmed(line.substr(0, colon)));
            transfer->headerText.push_back(trimmed(line.substr(colon + 1)));
        }
        for (const std::string& text : transfer->headerText)
            transfer->headers.push_back(text.c_str());
        transfer->headers.push_back(nullptr);
        if (request.method == HttpRequest::Method::Post) transfer->body = std::move(request.body);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        transfer->method.copy(attr.requestMethod, sizeof attr.requestMethod - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = millisOf(settings.totalTimeoutSeconds);
        attr.requestHeaders = transfer->headers.data();
        if (request.method == HttpRequest::Method::Post) {
            attr.requestData = transfer->body.data();
            attr.requestDataSize = transfer->body.size();
        }
        attr.userData = transfer.get();
        attr.onsuccess = &Impl::onSuccess;
        attr.onerror = &Impl::onError;
        attr.onprogress = &Impl::onProgress;
        Transfer* raw = transfer.get();
        entry.transfer = std::move(transfer);
        // The fetch calls back only from the browser's event loop, never from here.
        raw->fetch = emscripten_fetch(&attr, raw->url.c_str());
        if (!raw->fetch) {
            ready.push_back(failure(id, raw->tag, "the browser could not start the request"));
            entry.transfer.reset();
        }
    }
};

bool HttpClient::globalInit() {
    return true;
}

HttpClient::HttpClient() : HttpClient(Settings{}) {}

HttpClient::HttpClient(Settings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = settings;
}

HttpClient::~HttpClient() {
    cancelAll();
}

HttpClient::RequestId HttpClient::send(HttpRequest request, ResponseHandler handler) {
    const RequestId id = impl_->nextId++;
    Impl::Pending& entry = impl_->pending[id];
    entry.method = request.method;
    entry.handler = std::move(handler);
    impl_->start(id, std::move(request), entry);
    return id;
}

HttpClient::RequestId HttpClient::send(HttpRequest request, ResponseHandler handler,
                                       std::weak_ptr<const void> owner) {
    const RequestId id = send(std::move(request), std::move(handler));
    Impl::Pending& entry = impl_->pending[id];
    entry.owner = std::move(owner);
    entry.hasOwner = true;
    return id;
}

void HttpClient::cancel(RequestId id) {
    auto found = impl_->pending.find(id);
    if (found == impl_->pending.end()) return;
    std::unique_ptr<Impl::Transfer> transfer = std::move(found->second.transfer);
    impl_->pending.erase(found);
    if (transfer) impl_->close(*transfer);
}

void HttpClient::cancelAll() {
    std::vector<RequestId> ids;
    for (const auto& entry : impl_->pending) ids.push_back(entry.first);
    for (RequestId id : ids) cancel(id);
    if (!ids.empty()) TIDE_LOGD(kTag, "%zu request(s) dropped unanswered", ids.size());
}

void HttpClient::dispatchResponses() {
    if (impl_->dispatching) return;
    std::deque<HttpResponse> batch;
    batch.swap(impl_->ready);
    impl_->dispatching = true;
    for (HttpResponse& response : batch) {
        // Looked up one at a time: an earlier handler may have cancelled it.
        auto found = impl_->pending.find(response.requestId);
        if (found == impl_->pending.end()) continue;
        Impl::Pending entry = std::move(found->second);
        impl_->pending.erase(found);

        entry.deliver(*this, response);
    }
    impl_->dispatching = false;
}

size_t HttpClient::pendingCount() const {
    return impl_->pending.size();
}

size_t HttpClient::readyCount() const {
    return impl_->ready.size();
}

const HttpClient::Settings& HttpClient::settings() const {
    return impl_->settings;
}
void HttpClient::setSettings(const Settings& settings) {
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

}  // namespace tide
