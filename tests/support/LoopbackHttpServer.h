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
#include <vector>

namespace tide::test {

// A small HTTP/1.1 server on 127.0.0.1 for tests of the game's requests:
// pages are set by path with their status and body; a path marked hanging
// is read and never answered (the connection stays open until the client
// gives up or the server goes). One connection at a time, on its own thread.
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
        std::lock_guard<std::mutex> lock(mutex_);
        pages_[path] = {status, body, false};
    }
    // `path` never answers.
    void setHanging(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        pages_[path] = {"", "", true};
    }
    int requests() const { return requests_; }

  private:
    struct Page {
        std::string status;
        std::string body;
        bool hangs = false;
    };

    void run() {
        while (!stop_) {
            pollfd listen{listenFd_, POLLIN, 0};
            if (::poll(&listen, 1, 20) <= 0) continue;
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd >= 0) serve(fd);
        }
    }

    static std::string readHead(int fd) {
        std::string data;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (data.find("\r\n\r\n") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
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
        const std::string request = readHead(fd);
        ++requests_;
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Page page{"404 Not Found", "", false};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (auto it = pages_.find(path); it != pages_.end()) page = it->second;
        }
        if (page.hangs) {
            parked_.push_back(fd);
            return;
        }
        const std::string out =
            "HTTP/1.1 " + page.status +
            "\r\nConnection: close\r\nContent-Length: " + std::to_string(page.body.size()) +
            "\r\n\r\n" + page.body;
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
    std::vector<int> parked_;  // server thread only, then the destructor
    std::mutex mutex_;
    std::map<std::string, Page> pages_;
    std::thread thread_;
};

}  // namespace tide::test
