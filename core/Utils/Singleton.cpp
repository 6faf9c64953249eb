/*
 * Holds the parts of Singleton that need no template: the readable type name and the log lines.
 */
#include "Utils/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>

#include "Platform/Log.h"

namespace cardroom::detail {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // Returns a malloc'd buffer that the caller must free, or null on failure, when the raw name
    // is used instead.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Keeps what follows the last "::", so "cardroom::TeamDialog" becomes "TeamDialog".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

void LogQuitting(const std::string& typeName) {
    Log::Warning("[Singleton] Instance '" + typeName +
                 "' already destroyed on application quit. Won't create again - returning null.");
}

void LogUsingExisting(const std::string& objectName) {
    Log::Info("[Singleton] Using instance already created: " + objectName);
}

void LogCreated(const std::string& typeName, const std::string& objectName) {
    Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" + objectName +
              "' was created with DontDestroyOnLoad.");
}

}  // namespace cardroom::detail
