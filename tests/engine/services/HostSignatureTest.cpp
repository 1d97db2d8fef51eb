/*
 * Feeds tables of method signatures and calls to the signature parser and the call checker, then
 * compares what comes back. Text the parser accepts must yield parameter types and a result type,
 * and text it refuses must yield no value. The call checker takes the raw signature together with
 * the arguments and answers with a problem text that is empty when the call fits. A last check
 * covers how a string literal turns into an argument.
 */
#include "engine/services/HostSignature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tide {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using J = JavaType;

TEST(HostSignatureTest, ParsesTheShapesHostMethodsHave) {
    struct Case {
        const char* text;
        std::vector<JavaType> params;
        JavaType result;
    };
    // An array of any depth counts as one parameter, so "[[Ljava/lang/String;" gives a single
    // Other, as does an object that is not a String.
    const Case cases[] = {
        {"()V", {}, J::Void},
        {"()Ljava/lang/String;", {}, J::String},
        {"(Ljava/lang/String;Ljava/lang/String;)V", {J::String, J::String}, J::Void},
        {"(Ljava/lang/String;I)V", {J::String, J::Int}, J::Void},
        {"(ZBCSIJFD)J",
         {J::Boolean, J::Byte, J::Char, J::Short, J::Int, J::Long, J::Float, J::Double},
         J::Long},
        {"([I[[Ljava/lang/String;Ljava/lang/Object;)Z", {J::Other, J::Other, J::Other}, J::Boolean},
        {"()[B", {}, J::Other},
    };
    for (const Case& c : cases) {
        auto parsed = HostSignature::parse(c.text);
        // Fatal, because the next lines dereference the parsed value.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_THAT(parsed->params, ElementsAreArray(c.params)) << c.text;
        EXPECT_EQ(parsed->result, c.result) << c.text;
    }
}

TEST(HostSignatureTest, RefusesMalformedSignatures) {
    for (const char* text :
         {"", "V", "()", "(I", "(I)", "()X", "(V)V", "()VV", "(L;)V", "(Ljava/lang/String)V",
          "(Ljava.lang.String;)V", "()[", "([)V", "(I)V trailing"}) {
        EXPECT_FALSE(HostSignature::parse(text).has_value()) << text;
    }
}

TEST(HostSignatureTest, ChecksArgumentsAndResultAgainstTheSignature) {
    // 2 to the 40th needs more than 32 bits, so it fits a J parameter and must be refused for an
    // I.
    const int64_t big = int64_t{1} << 40;
    struct Case {
        HostCallKind kind;
        const char* signature;
        HostArgs args;
        const char* problem;  // empty when the call fits
    };
    // The integer rows sit at the edges of the Java ranges: -128 fits B but 128 does not, and
    // 65535 fits C but -1 does not. Argument numbers in the messages count from 1, so the array in
    // "(II[I)V" is argument 3.
    const Case cases[] = {
        {HostCallKind::Void, "(Ljava/lang/String;Ljava/lang/String;)V", {"PAY", "ORDER"}, ""},
        {HostCallKind::String, "()Ljava/lang/String;", {}, ""},
        {HostCallKind::Long, "(JI)J", {big, 7}, ""},
        {HostCallKind::Long, "(Z)Z", {true}, ""},
        {HostCallKind::Long, "(DF)I", {1.5, 2}, ""},
        {HostCallKind::Long, "(BSC)C", {-128, 32767, 65535}, ""},
        // Wrong result for the call.
        {HostCallKind::String, "()V", {}, "returns void"},
        {HostCallKind::Void, "()Ljava/lang/String;", {}, "returns String"},
        {HostCallKind::Long, "()D", {}, "returns double"},
        {HostCallKind::String, "()[Ljava/lang/String;", {}, "returns object or array"},
        // Wrong count or kind of arguments.
        {HostCallKind::Void, "(Ljava/lang/String;Ljava/lang/String;)V", {"PAY"}, "takes 2"},
        {HostCallKind::Void, "()V", {1}, "takes 0"},
        {HostCallKind::Void, "(Ljava/lang/String;I)V", {3, "text"}, "argument 1"},
        {HostCallKind::Void, "(I)V", {true}, "argument 1"},
        {HostCallKind::Void, "(Z)V", {1}, "argument 1"},
        {HostCallKind::Void, "(I)V", {1.0}, "argument 1"},
        {HostCallKind::Void, "(I)V", {big}, "argument 1"},
        {HostCallKind::Void, "(B)V", {128}, "argument 1"},
        {HostCallKind::Void, "(C)V", {-1}, "argument 1"},
        {HostCallKind::Void, "(S)V", {40000}, "argument 1"},
        {HostCallKind::Void, "(II[I)V", {1, 2, 3}, "argument 3"},
        {HostCallKind::Void, "(I", {1}, "malformed"},
    };
    for (const Case& c : cases) {
        std::string problem = checkHostCall(c.kind, c.signature, c.args);
        // An empty expectation needs an exact comparison, since each string contains the empty
        // string and HasSubstr would accept any problem text.
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "") << c.signature;
        } else {
            EXPECT_THAT(problem, HasSubstr(c.problem)) << c.signature;
        }
    }
}

TEST(HostSignatureTest, StringLiteralArgumentIsTextNotBool) {
    // A char pointer converts to bool by a built-in conversion, which C++ overload resolution
    // prefers to the user-defined one to std::string.
    HostArg arg("PAY01");
    EXPECT_TRUE(std::holds_alternative<std::string>(arg.value));
    EXPECT_EQ(checkHostCall(HostCallKind::Void, "(Ljava/lang/String;)V", {"PAY01"}), "");
}

}  // namespace
}  // namespace tide
