#include "profile/TTUserDefault.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace {

constexpr const char* kTag = "TTUserDefault";
constexpr const char* kResourceName = "describle.xml";
constexpr const char* kRootName = "userDefaultRoot";

}  // namespace

std::string TTUserDefault::m_sFilePath;
bool TTUserDefault::m_sbIsFilePathInitialized = false;
TTUserDefault* TTUserDefault::m_spUserDefault = nullptr;

TTUserDefault::~TTUserDefault() {
    if (m_spUserDefault == this) m_spUserDefault = nullptr;
}

TTUserDefault* TTUserDefault::sharedUserDefault() {
    initXMLFilePath();
    // No file is made in the working directory: the texts come from the
    // resources, and a stray empty copy there could only hide them.
    if (!m_spUserDefault) m_spUserDefault = new TTUserDefault();
    return m_spUserDefault;
}

void TTUserDefault::purgeSharedUserDefault() {
    delete m_spUserDefault;
    m_spUserDefault = nullptr;
}

std::string TTUserDefault::getStringForKey(const char* key) {
    return getStringForKey(key, {});
}

std::string TTUserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    if (!key) return defaultValue;

    std::optional<std::string> bytes = tide::Engine::get().resources().readFile(kResourceName);
    if (!bytes) {
        TIDE_LOGW(kTag, "can not read xml file");
        return defaultValue;
    }
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLError parsed = document.Parse(bytes->data(), bytes->size());
    bytes.reset();
    const tinyxml2::XMLElement* root =
        parsed == tinyxml2::XML_SUCCESS ? document.FirstChildElement() : nullptr;
    if (!root) {
        TIDE_LOGW(kTag, "read root node error");
        return defaultValue;
    }
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(); entry;
         entry = entry->NextSiblingElement()) {
        if (std::strcmp(entry->Name(), key) != 0) continue;
        // The first text under the entry; comments carry no meaning.
        const tinyxml2::XMLNode* child = entry->FirstChild();
        while (child && child->ToComment()) child = child->NextSibling();
        if (child && child->ToText()) return child->Value();
        return defaultValue;
    }
    return defaultValue;
}

void TTUserDefault::initXMLFilePath() {
    if (m_sbIsFilePathInitialized) return;
    m_sFilePath = kResourceName;
    m_sbIsFilePathInitialized = true;
}

bool TTUserDefault::isXMLFileExist() {
    initXMLFilePath();
    FILE* file = std::fopen(m_sFilePath.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool TTUserDefault::createXMLFile() {
    initXMLFilePath();
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration("xml version=\"1.0\""));
    document.InsertEndChild(document.NewElement(kRootName));
    return document.SaveFile(m_sFilePath.c_str()) == tinyxml2::XML_SUCCESS;
}

const std::string& TTUserDefault::getXMLFilePath() {
    initXMLFilePath();
    return m_sFilePath;
}
