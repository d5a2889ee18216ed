// EventLog.h: the timestamped record of what a page did.
//
// Every entry carries the page time (the virtual clock, in milliseconds), an
// event name and a few named fields. Text lines read
//     [    120 ms] alert message="Hello"
// and JSON lines
//     {"time":120,"event":"alert","message":"Hello"}
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace zeljs::tool {

using LogFields = std::vector<std::pair<std::string, std::string>>;

class EventLog {
public:
    // No stream: the log is kept nowhere (entries are still counted).
    void open(std::ostream* stream, bool json)
    {
        m_stream = stream;
        m_json = json;
    }
    void setTime(std::int64_t milliseconds) { m_time = milliseconds; }
    std::int64_t time() const { return m_time; }

    void record(const std::string& event, const LogFields& fields);

private:
    std::ostream* m_stream = nullptr;
    bool m_json = false;
    std::int64_t m_time = 0;
};

// A text with the characters JSON strings cannot hold escaped.
std::string jsonEscaped(const std::string& text);

} // namespace zeljs::tool
