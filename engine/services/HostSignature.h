#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/services/HostBridge.h"

namespace tide {

// The Java types a host call can pass or return; Other stands for arrays and
// every class but String, which the bridge does not pass.
enum class JavaType { Void, Boolean, Byte, Char, Short, Int, Long, Float, Double, String, Other };

// What the caller of a host call expects back.
enum class HostCallKind { String, Void, Long };

// A parsed JNI method signature such as "(Ljava/lang/String;I)V".
struct HostSignature {
    std::vector<JavaType> params;
    JavaType result = JavaType::Void;

    // Parses `text`; nullopt when it is not a well-formed method signature.
    static std::optional<HostSignature> parse(const std::string& text);
};

// Checks a call before it is made, so that a mismatch is refused instead of
// handing the Java side values of the wrong type. Returns an empty text when
// `signature` is well formed, its result fits `kind` and `args` fit its
// parameters; otherwise why not, for the log. Fills `parsed` when given and
// the check passes.
std::string checkHostCall(HostCallKind kind, const std::string& signature, const HostArgs& args,
                          HostSignature* parsed = nullptr);

}  // namespace tide
