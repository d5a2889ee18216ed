// DocumentText.cpp: splicing written text into a document.
#include "DocumentText.h"

namespace zeljs::tool {

bool DocumentText::write(const std::string& text)
{
    if (m_loading) {
        m_writes[m_place] += text;
        return false;
    }
    bool opened = false;
    if (!m_open) {
        open();
        opened = true;
    }
    m_newDocument += text;
    return opened;
}

void DocumentText::open()
{
    if (m_loading)
        return; // during loading the document is already open for writing
    m_open = true;
    m_replaced = true;
    m_newDocument.clear();
}

std::string DocumentText::result() const
{
    if (m_replaced)
        return m_newDocument;
    std::string text;
    std::size_t written = 0;
    for (const auto& [offset, piece] : m_writes)
        written += piece.size();
    text.reserve(m_markup.size() + written);
    std::size_t from = 0;
    for (const auto& [offset, piece] : m_writes) {
        text.append(m_markup, from, offset - from);
        text += piece;
        from = offset;
    }
    text.append(m_markup, from, std::string::npos);
    return text;
}

} // namespace zeljs::tool
