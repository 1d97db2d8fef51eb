#pragma once

#include <jni.h>

#include <string>

// Texts between the host's Java strings and the library's UTF-8. They cross
// as UTF-16, not as the VM's modified UTF-8, so characters beyond the Basic
// Multilingual Plane survive; malformed UTF-8 and lone surrogates become
// U+FFFD instead of upsetting the VM.

// A new local reference; null only when the VM is out of memory (an
// OutOfMemoryError is then pending for the host).
jstring newJavaString(JNIEnv* env, const std::string& text);
// The text of `text`; "" for null.
std::string fromJavaString(JNIEnv* env, jstring text);
