#pragma once

#include <memory>

#include "engine/services/HttpClient.h"

namespace tide {

// What a sent request waits for its answer with, on the main thread (the
// handler never leaves it, so whatever it captures is destroyed there too).
// Shared by the clients of every platform.
struct HttpWaiter {
    HttpRequest::Method method = HttpRequest::Method::Get;
    HttpClient::ResponseHandler handler;
    bool hasOwner = false;
    std::weak_ptr<const void> owner;

    // Logs the answer and hands it to the handler, unless the request had an
    // owner that is gone; a handler that throws is logged, and the throw
    // goes no further.
    void deliver(HttpClient& client, const HttpResponse& response) const;
};

const char* httpMethodName(HttpRequest::Method method);

}  // namespace tide
