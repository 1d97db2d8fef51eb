#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tide::test {

// A small HTTP/1.1 server on 127.0.0.1 for tests of requests: pages are set
// by path with their status and body (or as a redirect, or an echo of the
// request); a path marked hanging is read and never answered (the
// connection stays open until the client gives up, which the server
// notices, or the server goes). Any other path is "404 Not Found". One
// connection at a time, on its own thread.
class LoopbackHttpServer {
  public:
    LoopbackHttpServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  ::listen(listenFd_, 16) == 0;
        socklen_t length = sizeof address;
        ok = ok && ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        port_ = ok ? ntohs(address.sin_port) : 0;
        if (ok) thread_ = std::thread([this] { run(); });
    }
    ~LoopbackHttpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int fd : parked_) ::close(fd);
        ::close(listenFd_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // `path` answers `status` ("200 OK") with `body`.
    void setPage(const std::string& path, const std::string& status, const std::string& body) {
        setAnswer(path, Page(status, body));
    }
    // The same without a Content-Length: the body runs to the connection's end.
    void setUnannouncedPage(const std::string& path, const std::string& status,
                            const std::string& body) {
        Page page(status, body);
        page.announceLength = false;
        setAnswer(path, page);
    }
    // `path` sends the client on to `location`.
    void setRedirect(const std::string& path, const std::string& location) {
        Page page("302 Found");
        page.headers = "Location: " + location + "\r\n";
        setAnswer(path, page);
    }
    // `path` answers "200 OK" with the whole request it was sent.
    void setEcho(const std::string& path) {
        Page page("200 OK");
        page.echoes = true;
        setAnswer(path, page);
    }
    // `path` never answers.
    void setHanging(const std::string& path) {
        Page page;
        page.hangs = true;
        setAnswer(path, page);
    }

    int requests() const { return requests_; }
    // Hanging connections still open, and those the client closed.
    int hangingOpen() const { return hangingOpen_; }
    int hangingClosedByClient() const { return hangingClosed_; }

  private:
    struct Page {
        explicit Page(std::string pageStatus = "", std::string pageBody = "")
            : status(std::move(pageStatus)), body(std::move(pageBody)) {}

        std::string status;
        std::string body;
        std::string headers;  // whole lines, each ending in CRLF
        bool announceLength = true;
        bool echoes = false;
        bool hangs = false;
    };

    void setAnswer(const std::string& path, const Page& page) {
        std::lock_guard<std::mutex> lock(mutex_);
        pages_[path] = page;
    }

    void run() {
        while (!stop_) {
            std::vector<pollfd> fds{{listenFd_, POLLIN, 0}};
            for (int fd : parked_) fds.push_back({fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
            for (size_t i = 1; i < fds.size(); ++i) {
                char byte;
                if (fds[i].revents && ::recv(fds[i].fd, &byte, 1, MSG_DONTWAIT) <= 0) {
                    ::close(fds[i].fd);
                    parked_.erase(std::find(parked_.begin(), parked_.end(), fds[i].fd));
                    --hangingOpen_;
                    ++hangingClosed_;
                }
            }
            if (fds[0].revents & POLLIN) {
                const int fd = ::accept(listenFd_, nullptr, nullptr);
                if (fd >= 0) serve(fd);
            }
        }
    }

    // Reads the head and any Content-Length body, for up to 2 s.
    static std::string readRequest(int fd) {
        std::string data;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        size_t wanted = std::string::npos;
        while (std::chrono::steady_clock::now() < deadline) {
            const size_t headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos && wanted == std::string::npos) {
                const size_t at = data.find("Content-Length: ");
                const size_t bodyLength = at < headEnd ? std::stoul(data.substr(at + 16)) : 0;
                wanted = headEnd + 4 + bodyLength;
            }
            if (data.size() >= wanted) break;
            pollfd one{fd, POLLIN, 0};
            if (::poll(&one, 1, 50) <= 0) continue;
            char buffer[4096];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            data.append(buffer, static_cast<size_t>(got));
        }
        return data;
    }

    void serve(int fd) {
        const std::string request = readRequest(fd);
        ++requests_;
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Page page("404 Not Found");
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (auto it = pages_.find(path); it != pages_.end()) page = it->second;
        }
        if (page.hangs) {
            parked_.push_back(fd);
            ++hangingOpen_;
            return;
        }
        const std::string& body = page.echoes ? request : page.body;
        std::string out = "HTTP/1.1 " + page.status + "\r\nConnection: close\r\n" + page.headers;
        if (page.announceLength) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        out += "\r\n" + body;
        // The client may hang up early (a body over its cap): stop sending then.
        for (size_t sent = 0; sent < out.size();) {
            const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(fd);
    }

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::atomic<int> hangingOpen_{0};
    std::atomic<int> hangingClosed_{0};
    std::vector<int> parked_;  // server thread only, then the destructor
    std::mutex mutex_;
    std::map<std::string, Page> pages_;
    std::thread thread_;
};

}  // namespace tide::test
