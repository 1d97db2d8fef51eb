#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tide {

// One argument of a host call: text, int, long, double or bool. There is one
// constructor per kind so that a string literal stays a text (a bare
// std::variant would turn it into a bool).
struct HostArg {
    using Value = std::variant<std::string, int32_t, int64_t, double, bool>;

    HostArg(const char* text) : value(std::string(text ? text : "")) {}
    HostArg(std::string text) : value(std::move(text)) {}
    HostArg(int32_t number) : value(number) {}
    HostArg(int64_t number) : value(number) {}
    HostArg(double number) : value(number) {}
    HostArg(bool flag) : value(flag) {}

    bool operator==(const HostArg& other) const { return value == other.value; }
    bool operator!=(const HostArg& other) const { return !(*this == other); }

    Value value;
};

using HostArgs = std::vector<HostArg>;

// Calls static methods of the host application's classes: the class by its
// JNI name ("com/example/app/MainActivity"), the method by name and JNI
// signature ("(Ljava/lang/String;I)V"). Texts are UTF-8 on this side.
//
// Arguments must fit the signature's parameters: a text for
// Ljava/lang/String;, a bool for Z, an int or long for B, C, S, I and J (in
// range), any number for F and D. Other parameter types are not supported.
//
// A call that cannot be made (class or method not found, arguments that do
// not fit, no host, the host method throwing) is logged and does nothing:
// text getters then yield an empty text and number getters 0. No failure
// reaches the caller in any other way.
class HostBridge {
  public:
    HostBridge() = default;
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;
    virtual ~HostBridge() = default;

    // For a method returning String; a null result is an empty text.
    virtual std::string callStaticString(const std::string& className, const std::string& method,
                                         const std::string& signature,
                                         const HostArgs& args = {}) = 0;
    // For a method returning void.
    virtual void callStaticVoid(const std::string& className, const std::string& method,
                                const std::string& signature, const HostArgs& args = {}) = 0;
    // For a method returning boolean (1 or 0), byte, char, short, int or long.
    virtual int64_t callStaticLong(const std::string& className, const std::string& method,
                                   const std::string& signature, const HostArgs& args = {}) = 0;
};

}  // namespace tide
