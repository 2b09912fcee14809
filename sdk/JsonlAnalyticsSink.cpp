#include "sdk/JsonlAnalyticsSink.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

JsonlAnalyticsSink::JsonlAnalyticsSink(std::string path) : path_(std::move(path)) {}

JsonlAnalyticsSink::~JsonlAnalyticsSink() {
    if (file_) std::fclose(file_);
}

void JsonlAnalyticsSink::Record(int64_t unixSeconds, std::string_view name) {
    if (failed_) return;
    if (!file_) {
        file_ = std::fopen(path_.c_str(), "ab");
        if (!file_) {
            failed_ = true;
            eng::Log::Errorf("SDKBundle: analytics file {} cannot be opened; events are dropped",
                             path_);
            return;
        }
    }
    // The name is the caller's text: the JSON writer escapes it, and replaces bytes that
    // are not UTF-8 rather than throwing.
    nlohmann::ordered_json j;
    j["time"] = unixSeconds;
    j["name"] = std::string(name);
    line_ = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    line_ += '\n';
    const bool written = std::fwrite(line_.data(), 1, line_.size(), file_) == line_.size();
    if (std::fflush(file_) != 0 || !written) {
        // A full or vanished disk: said once, and the next event tries again.
        if (!writeFailed_) {
            writeFailed_ = true;
            eng::Log::Errorf("SDKBundle: analytics event {} could not be written to {}", name,
                             path_);
        }
        return;
    }
    writeFailed_ = false;
}
