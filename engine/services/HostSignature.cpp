/*
 * Turns the text of a JNI method signature into parameter types and a result type, then compares
 * both with what a caller wants to pass and get back. checkHostCall drives the work: it parses,
 * then checks the result, the argument count and the arguments in turn, and stops at the first
 * mismatch with a message for the log. An empty message means the call fits. The code keeps no
 * state between calls and makes no JNI call itself.
 */
#include "engine/services/HostSignature.h"

#include <limits>

namespace tide {
namespace {

// Reads one field type starting at `pos` and moves `pos` past it.
std::optional<JavaType> parseFieldType(const std::string& text, size_t& pos) {
    // Running out of text is an error here: "()" with no result ends up on this line, and so does
    // an array mark with nothing after it, as in "([".
    if (pos >= text.size()) return std::nullopt;
    char c = text[pos++];
    switch (c) {
        case 'Z':
            return JavaType::Boolean;
        case 'B':
            return JavaType::Byte;
        case 'C':
            return JavaType::Char;
        case 'S':
            return JavaType::Short;
        case 'I':
            return JavaType::Int;
        case 'J':
            return JavaType::Long;
        case 'F':
            return JavaType::Float;
        case 'D':
            return JavaType::Double;
        case 'L': {
            size_t end = text.find(';', pos);
            if (end == std::string::npos || end == pos) return std::nullopt;
            std::string name = text.substr(pos, end - pos);
            pos = end + 1;
            // JNI separates packages with '/', so a '.' means the dotted form. The other
            // characters show that the ';' found belongs to a later type:
            // "(Ljava/lang/String)Lfoo;" yields the name "java/lang/String)Lfoo" and is refused.
            if (name.find_first_of("().[") != std::string::npos) return std::nullopt;
            return name == "java/lang/String" ? JavaType::String : JavaType::Other;
        }
        case '[': {
            // The element type is parsed only to validate it and to move `pos` past it. "[[I"
            // nests two further calls and comes back as a single Other; "[V" fails because 'V' is
            // not a field type.
            if (!parseFieldType(text, pos)) return std::nullopt;
            return JavaType::Other;
        }
        default:
            return std::nullopt;
    }
}

const char* typeName(JavaType type) {
    switch (type) {
        case JavaType::Void:
            return "void";
        case JavaType::Boolean:
            return "boolean";
        case JavaType::Byte:
            return "byte";
        case JavaType::Char:
            return "char";
        case JavaType::Short:
            return "short";
        case JavaType::Int:
            return "int";
        case JavaType::Long:
            return "long";
        case JavaType::Float:
            return "float";
        case JavaType::Double:
            return "double";
        case JavaType::String:
            return "String";
        case JavaType::Other:
            return "object or array";
    }
    return "?";
}

const char* kindName(HostCallKind kind) {
    switch (kind) {
        case HostCallKind::String:
            return "String";
        case HostCallKind::Void:
            return "void";
        case HostCallKind::Long:
            return "a whole number";
    }
    return "?";
}

bool inRange(int64_t value, int64_t low, int64_t high) {
    return value >= low && value <= high;
}

// Both integer alternatives are widened to int64_t first, so the fit depends on the value and not
// on the width the caller used: an int64_t of 100 fits a byte, an int32_t of 200 does not. A bool
// fits boolean alone, and a double never fits an integer type.
bool argFits(JavaType type, const HostArg& arg) {
    const HostArg::Value& v = arg.value;
    std::optional<int64_t> integer;
    if (auto* i = std::get_if<int32_t>(&v)) integer = *i;
    if (auto* l = std::get_if<int64_t>(&v)) integer = *l;
    switch (type) {
        case JavaType::Boolean:
            return std::holds_alternative<bool>(v);
        case JavaType::Byte:
            return integer && inRange(*integer, -128, 127);
        case JavaType::Char:
            return integer && inRange(*integer, 0, 0xFFFF);
        case JavaType::Short:
            return integer && inRange(*integer, -32768, 32767);
        case JavaType::Int:
            return integer && inRange(*integer, std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max());
        case JavaType::Long:
            return integer.has_value();
        case JavaType::Float:
        case JavaType::Double:
            return integer || std::holds_alternative<double>(v);
        case JavaType::String:
            return std::holds_alternative<std::string>(v);
        case JavaType::Void:
        case JavaType::Other:
            return false;
    }
    return false;
}

// Float, double and Other fit no kind, so a method returning one of them is refused whatever the
// caller expects.
bool resultFits(HostCallKind kind, JavaType result) {
    switch (kind) {
        case HostCallKind::String:
            return result == JavaType::String;
        case HostCallKind::Void:
            return result == JavaType::Void;
        case HostCallKind::Long:
            return result == JavaType::Boolean || result == JavaType::Byte ||
                   result == JavaType::Char || result == JavaType::Short ||
                   result == JavaType::Int || result == JavaType::Long;
    }
    return false;
}

}  // namespace

// For "(Ljava/lang/String;I)V" the loop starts at 1, the class name moves `pos` to 19, 'I' moves
// it to 20 where ')' ends the loop, and 'V' takes it to 22, the length of the text.
std::optional<HostSignature> HostSignature::parse(const std::string& text) {
    if (text.empty() || text[0] != '(') return std::nullopt;
    HostSignature signature;
    size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        auto type = parseFieldType(text, pos);
        if (!type) return std::nullopt;
        signature.params.push_back(*type);
    }
    if (pos >= text.size()) return std::nullopt;
    ++pos;  // past ')'
    // 'V' is handled here and not in parseFieldType, which keeps void out of the parameter list.
    if (pos < text.size() && text[pos] == 'V') {
        signature.result = JavaType::Void;
        ++pos;
    } else {
        auto type = parseFieldType(text, pos);
        if (!type) return std::nullopt;
        signature.result = *type;
    }
    // Text left over after the result makes the whole signature malformed, as in "()VI".
    if (pos != text.size()) return std::nullopt;
    return signature;
}

std::string checkHostCall(HostCallKind kind, const std::string& signature, const HostArgs& args,
                          HostSignature* parsed) {
    auto sig = HostSignature::parse(signature);
    if (!sig) return "malformed signature \"" + signature + "\"";
    if (!resultFits(kind, sig->result)) {
        return std::string("the method returns ") + typeName(sig->result) + ", the call wants " +
               kindName(kind);
    }
    // Has to come before the loop below, which uses the argument's index to read `params`.
    if (args.size() != sig->params.size()) {
        return "the method takes " + std::to_string(sig->params.size()) + " arguments, not " +
               std::to_string(args.size());
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (!argFits(sig->params[i], args[i])) {
            return "argument " + std::to_string(i + 1) + " does not fit a " +
                   typeName(sig->params[i]);
        }
    }
    // Written only after every check has passed, so a refused call leaves the caller's object
    // untouched.
    if (parsed) *parsed = std::move(*sig);
    return {};
}

}  // namespace tide
