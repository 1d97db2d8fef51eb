/*
 * Finishes a request on the client's side: it logs the outcome, checks that the owner is still
 * there and calls the handler. HttpClient::dispatchResponses calls deliver once it has taken the
 * entry out of its pending map.
 */
#include "engine/services/HttpWaiter.h"

#include <exception>

#include "engine/base/Log.h"

namespace tide {
namespace {

const char* const kTag = "HTTP";

}  // namespace

const char* httpMethodName(HttpRequest::Method method) {
    return method == HttpRequest::Method::Post ? "POST" : "GET";
}

void HttpWaiter::deliver(HttpClient& client, const HttpResponse& response) const {
    const char* name = httpMethodName(method);
    if (response.succeeded) {
        TIDE_LOGD(kTag, "%s \"%s\" done: response code: %ld, %zu bytes", name, response.tag.c_str(),
                  response.statusCode, response.body.size());
    } else {
        TIDE_LOGW(kTag, "%s \"%s\" failed: response code: %ld, %s", name, response.tag.c_str(),
                  response.statusCode, response.errorText.c_str());
    }
    // Holding the lock's result until the function returns keeps the owner alive during the
    // handler. `hasOwner` tells a request sent without an owner from one whose owner has expired.
    std::shared_ptr<const void> keepOwner;
    if (hasOwner) {
        keepOwner = owner.lock();
        if (!keepOwner) {
            TIDE_LOGD(kTag, "\"%s\": owner gone; response dropped", response.tag.c_str());
            return;
        }
    }
    // Calling an empty std::function would throw.
    if (!handler) return;
    try {
        handler(client, response);
    } catch (const std::exception& error) {
        // Swallowing the exception lets the remaining responses of the batch be dispatched.
        TIDE_LOGE(kTag, "\"%s\": response handler threw: %s", response.tag.c_str(), error.what());
    } catch (...) {
        TIDE_LOGE(kTag, "\"%s\": response handler threw", response.tag.c_str());
    }
}

}  // namespace tide
