#pragma once

#include <string>
#include <vector>

namespace tide {

// One HTTP request as handed to HttpClient::send. A plain value: the client
// copies it, so the caller may drop its own copy at once.
struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    // http:// or https:// only; any other scheme fails. Leading and trailing
    // blanks are ignored (addresses kept in settings files often carry one).
    std::string url;
    // Free text handed back unchanged in the response, for the handler's logs.
    std::string tag;
    // Sent as the request body for Post; ignored for Get.
    std::string body;
    // Extra header lines, each "Name: value".
    std::vector<std::string> headers;
};

}  // namespace tide
