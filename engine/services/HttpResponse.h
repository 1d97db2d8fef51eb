#pragma once

#include <cstdint>
#include <string>

namespace tide {

// The outcome of one HttpRequest, delivered to its handler on the main thread.
struct HttpResponse {
    // The id HttpClient::send returned for the request.
    uint64_t requestId = 0;
    // The request's tag, unchanged.
    std::string tag;
    // True only when the transfer completed and the status is 2xx.
    bool succeeded = false;
    // The final HTTP status (after redirects); 0 when no response arrived.
    long statusCode = 0;
    // The body bytes as received (may hold any byte, NUL included). Kept for
    // error statuses such as 404; empty when the transfer failed part-way, so
    // a cut-off body is never mistaken for a whole one.
    std::string body;
    // Why the request failed (libcurl's error text, or the client's own for a
    // body over the limit or an error status); empty on success.
    std::string errorText;
};

}  // namespace tide
