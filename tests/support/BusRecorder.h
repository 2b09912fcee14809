#pragma once
// Records every message sent on the game bus while it listens, in order, with its arguments.
// `log` holds one text per message for assertions that read like the sequence of events:
// the type's name, and when there are arguments a colon and their numbers separated by commas
// ("GoldChange", "ProductionUpgrade:3", "GradeChange:1,2"); `messages` keeps the arguments
// themselves. Start() listens to every type, Stop() (and the destructor) lets go.
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "framework/BroadcastCallBack.h"
#include "framework/Send.h"
#include "framework/SendType.h"

namespace gg::test {

class BusRecorder {
public:
    struct Message {
        SendType type{};
        std::vector<eng::Value> args;
    };

    BusRecorder() = default;
    ~BusRecorder() { Stop(); }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    void Start() {
        if (listening) return;
        for (int i = 0; i < kSendTypeCount; ++i) {
            probes[i] = Probe{this, static_cast<SendType>(i + 1)};
            Send::RegisterMsg(probes[i].type, BroadcastCallBack(&probes[i], &Probe::On));
        }
        listening = true;
    }
    void Stop() {
        if (!listening) return;
        for (auto& p : probes) Send::UnregisterMsg(p.type, BroadcastCallBack(&p, &Probe::On));
        listening = false;
    }
    void Clear() {
        log.clear();
        messages.clear();
    }
    // The log since the last Take() or Clear(); the recorder starts empty again.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        messages.clear();
        return out;
    }
    int Count(std::string_view entry) const {
        int n = 0;
        for (const auto& s : log) n += s == entry;
        return n;
    }
    // Index of the first entry equal to `entry` at or after `from`, or -1.
    int IndexOf(std::string_view entry, int from = 0) const {
        for (int i = from; i < static_cast<int>(log.size()); ++i)
            if (log[static_cast<size_t>(i)] == entry) return i;
        return -1;
    }

    std::vector<std::string> log;
    std::vector<Message> messages;

private:
    struct Probe {
        BusRecorder* owner = nullptr;
        SendType type{};
        void On(std::span<const eng::Value> args) { owner->Record(type, args); }
    };

    void Record(SendType type, std::span<const eng::Value> args) {
        std::string s(SendTypeName(type));
        for (size_t i = 0; i < args.size(); ++i) {
            s += i == 0 ? ":" : ",";
            s += Number(args[i]);
        }
        log.push_back(std::move(s));
        messages.push_back(Message{type, std::vector<eng::Value>(args.begin(), args.end())});
    }
    // Whole numbers without a fraction, others in the shortest form that reads back.
    static std::string Number(const eng::Value& v) {
        const double d = v.AsNumber();
        if (std::fabs(d) < 1e18 && d == std::trunc(d))
            return std::to_string(static_cast<long long>(d));
        std::string s = std::to_string(d);
        while (!s.empty() && s.back() == '0') s.pop_back();
        return s;
    }

    Probe probes[kSendTypeCount];
    bool listening = false;
};

}  // namespace gg::test
