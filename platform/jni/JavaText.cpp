/*
 * Converts text between UTF-8 and Java strings by way of UTF-16 units, copying them between
 * char16_t and jchar in both directions.
 */
#include "platform/jni/JavaText.h"

#include <vector>

#include "engine/base/Utf8.h"

static_assert(sizeof(char16_t) == sizeof(jchar), "a Java char is one UTF-16 unit");

jstring newJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string text16 = tide::utf8ToUtf16(text);
    const std::vector<jchar> units(text16.begin(), text16.end());
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

std::string fromJavaString(JNIEnv* env, jstring text) {
    // JNI's string functions must not be given a null reference, so null ends here.
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    return tide::utf16ToUtf8(std::u16string(units.begin(), units.end()));
}
