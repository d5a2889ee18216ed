// EventLog.cpp: writing log entries as text or JSON lines.
#include "EventLog.h"

#include <cstdio>
#include <ostream>

namespace zeljs::tool {

namespace {

// Field values in text lines are quoted when they hold blanks or quotes, with
// the same escapes as JSON so that one entry stays one line.
std::string textValue(const std::string& value)
{
    bool plain = !value.empty();
    for (unsigned char c : value)
        if (c <= ' ' || c == '"' || c == '\\' || c >= 0x7f)
            plain = false;
    return plain ? value : "\"" + jsonEscaped(value) + "\"";
}

} // namespace

std::string jsonEscaped(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (unsigned char c : text) {
        switch (c) {
        case '"': escaped += "\\\""; break;
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        default:
            // Control bytes and bytes above ASCII (the engine's texts are
            // bytes, not necessarily UTF-8) are written as escapes, which keeps
            // every line valid JSON.
            if (c < 0x20 || c >= 0x7f) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                escaped += buffer;
            } else {
                escaped += static_cast<char>(c);
            }
        }
    }
    return escaped;
}

void EventLog::record(const std::string& event, const LogFields& fields)
{
    if (!m_stream)
        return;
    std::ostream& out = *m_stream;
    if (m_json) {
        out << "{\"time\":" << m_time << ",\"event\":\"" << jsonEscaped(event) << '"';
        for (const auto& [key, value] : fields)
            out << ",\"" << jsonEscaped(key) << "\":\"" << jsonEscaped(value) << '"';
        out << "}\n";
    } else {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "[%7lld ms] ", static_cast<long long>(m_time));
        out << stamp << event;
        for (const auto& [key, value] : fields)
            out << ' ' << key << '=' << textValue(value);
        out << '\n';
    }
}

} // namespace zeljs::tool
