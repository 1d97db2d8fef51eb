#pragma once

#include <set>
#include <string>

// Read-only lookup of the game's display texts (prop and pet descriptions,
// pet names, notices) by key in the resource "describle.xml": each direct
// child element of the root is one entry, its name the key, its text the
// value; of two entries with the same name the first counts.
//
// The lookups are class-level and need no instance; every lookup reads the
// resource through the engine's resource reader, so a fresh engine or a
// changed file is seen at once. Main thread only, with an engine running.
//
// Languages: the file is read in the resources' language (one file per
// language, with the same keys); a key that the player's language lacks,
// or leaves empty, gives the text of the game's own language
// (GameLanguage::kBase) instead, logged once per key until the next purge.
class TTUserDefault {
  public:
    // The shared instance, made on first use; never null. It holds no data:
    // call the lookups on it or on the class.
    static TTUserDefault* sharedUserDefault();
    // Forgets (deletes) the shared instance and which fallbacks were logged.
    static void purgeSharedUserDefault();

    // The text of the entry named `key`, or `defaultValue` when `key` is null,
    // the file cannot be read or has no root element (both logged), or the
    // entry is missing or empty. Keys match case-sensitively and exactly.
    static std::string getStringForKey(const char* key, const std::string& defaultValue);
    // The same with an empty default.
    static std::string getStringForKey(const char* key);
    // The text of `key` (empty default) with its first "%d" replaced by
    // `number`, or its first "%s" by `text`. The text is never used as a
    // printf format: nothing else in it is read.
    static std::string getStringWithNumber(const char* key, int number);
    static std::string getStringWithText(const char* key, const std::string& text);

    // Sets the working-directory file name "describle.xml" once.
    static void initXMLFilePath();
    // True when that file opens for reading, relative to the working directory.
    static bool isXMLFileExist();
    // Saves an empty document (declaration "1.0", root "userDefaultRoot") to
    // that file; true only when the save succeeded. Lookups never need it.
    static bool createXMLFile();
    static const std::string& getXMLFilePath();

    ~TTUserDefault();

  private:
    TTUserDefault() = default;

    static std::string m_sFilePath;
    static bool m_sbIsFilePathInitialized;
    static TTUserDefault* m_spUserDefault;
    // Keys already logged as shown in the base language.
    static std::set<std::string> m_sFallbackKeysLogged;
};
