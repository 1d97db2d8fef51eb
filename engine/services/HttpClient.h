#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"

namespace tide {

// Asynchronous HTTP client. Transfers run on one worker thread owned by the
// client; every response is handed back to the thread that created the client
// (the main thread) and its handler runs only inside dispatchResponses, which
// the scene runner calls once per frame. Every public function is for the main
// thread only; a call from another thread is logged and refused.
//
// Nothing can hang the game: each request has a connect and a total time-out,
// the body is capped, redirects are limited to a few hops over http and https,
// and TLS certificates are always verified. Failures never throw: they arrive
// as a response with `succeeded` false and are logged under "HTTP".
//
// A handler whose owner is gone is never called: pass the owner as a weak
// pointer to send, or cancel the request by id when the owner goes away.
class HttpClient {
  public:
    using RequestId = uint64_t;
    // Runs on the main thread inside dispatchResponses. May send new requests
    // and cancel others; must not destroy the client.
    using ResponseHandler = std::function<void(HttpClient& client, const HttpResponse& response)>;

    // Limits applied to each request when it is sent. Time-outs are in seconds
    // and always apply (there is no "no limit"; 0 or less counts as 1 ms).
    struct Settings {
        double connectTimeoutSeconds = 5.0;  // name lookup and connection
        double totalTimeoutSeconds = 10.0;   // the whole transfer
        size_t maxBodyBytes = 1 << 20;       // a longer body fails the request
        int maxRedirects = 5;
    };

    // Initialises libcurl once per process; later calls do nothing. libcurl
    // needs this before any other thread exists: call it early on the main
    // thread, or create the first HttpClient there before starting threads
    // (the constructor calls it). Returns false when libcurl could not start.
    static bool globalInit();

    // Default Settings: connect 5 s, total 10 s, body 1 MiB, 5 redirects.
    HttpClient();
    explicit HttpClient(Settings settings);
    // Aborts transfers in flight, stops the worker and drops every response
    // not yet dispatched, without calling its handler. Returns promptly.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request; its response goes to `handler` during a later
    // dispatchResponses, never during this call, even when it fails at once.
    // Returns the request's id (never 0), or 0 when called off the main thread.
    RequestId send(HttpRequest request, ResponseHandler handler);
    // As above; the response is dropped without calling the handler when
    // `owner` has expired by the time it is dispatched. The owner is held for
    // the length of the handler call.
    RequestId send(HttpRequest request, ResponseHandler handler, std::weak_ptr<const void> owner);

    // Forgets the request: its handler is dropped unrun and a transfer in
    // flight is aborted. Unknown or finished ids are ignored. Safe in a handler.
    void cancel(RequestId id);
    void cancelAll();

    // Runs the handlers of every response that has arrived, in arrival order,
    // on the calling (main) thread. Responses arriving meanwhile, including
    // those of requests sent by the handlers, wait for the next call. A call
    // from inside a handler does nothing.
    void dispatchResponses();

    // Requests sent whose handler has neither run nor been dropped.
    size_t pendingCount() const;
    // Responses waiting for the next dispatchResponses (dropped ones included).
    size_t readyCount() const;

    // The limits for requests sent from now on; those already sent keep theirs.
    const Settings& settings() const;
    void setSettings(const Settings& settings);
    void setConnectTimeout(double seconds);
    void setTotalTimeout(double seconds);
    void setMaxBodyBytes(size_t bytes);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tide
