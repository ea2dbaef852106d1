/*
 * Turns INI text into an ordered list of sections and turns it back into text. Parse and Salvage
 * both run read, which splits lines, decodes %HH escapes and fills the document through section
 * and set. Parse refuses the result if any line broke, while Salvage keeps whatever was read.
 * Print writes the sections in vector order, escaping with the same %HH form that unescape
 * decodes. Lookups scan by exact name, and section and set append anything missing at the end, so
 * the first write fixes the order.
 */
#include "platform/IniDocument.h"

#include <algorithm>

namespace quorin {

namespace {

// Values may hold any byte. Only %, CR and LF are escaped, so Windows-style paths such as
// C:\TEMP\ stay readable in the file.
std::string escape(std::string_view text, std::string_view extra) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // `extra` adds bytes that would change how a line splits: '=' and '[' in keys, '[' and ']'
        // in section names. An escaped byte becomes % and two upper-case hex digits, so '%' gives
        // %25 and LF gives %0A.
        if (c == '%' || c == '\r' || c == '\n' || extra.find(static_cast<char>(c)) != std::string_view::npos) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Either case is accepted; -1 lets unescape reject a non-hex character.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A % needs two more characters. With "%4" at the end, i+2 equals the size and the whole
        // text is refused, so a cut-off escape never yields a byte.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hexValue(text[i + 1]);
        const int lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits; the loop's ++ then moves past the second.
        i += 2;
    }
    return out;
}

}  // namespace

std::optional<IniDocument> IniDocument::Parse(std::string_view text) {
    bool whole = true;
    IniDocument doc = read(text, whole);
    if (!whole) return std::nullopt;
    return doc;
}

IniDocument IniDocument::Salvage(std::string_view text) {
    bool whole = true;
    // The flag is ignored: broken lines are simply dropped.
    return read(text, whole);
}

// Reads every line that parses; a broken line clears `whole`. The entries under a broken section
// header are dropped with it, as nothing tells which section they belonged to.
IniDocument IniDocument::read(std::string_view text, bool& whole) {
    IniDocument doc;
    // Stays null until the first good header, so entries before any header count as broken.
    const IniSection* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines and lines starting with ';' or '#' are skipped without breaking the
        // document.
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // The header needs ']' as its last character, so "[a" has no name. "[]" gives a
            // section with an empty name.
            auto name = line.back() == ']' ? unescape(line.substr(1, line.size() - 2)) : std::nullopt;
            if (!name) whole = false;
            // A repeated header reuses the existing section, so its entries merge there.
            current = name ? &doc.section(*name) : nullptr;
            continue;
        }
        const std::size_t eq = line.find('=');
        auto key = eq == std::string_view::npos ? std::nullopt : unescape(line.substr(0, eq));
        auto value = eq == std::string_view::npos ? std::nullopt : unescape(line.substr(eq + 1));
        if (!current || !key || !value) {
            whole = false;
            continue;
        }
        // The name is copied first because set takes views while current points into sections_;
        // current is then looked up again.
        const std::string name = current->name;
        doc.set(name, *key, *value);
        current = doc.find(name);
    }
    return doc;
}

std::string IniDocument::Print() const {
    std::string out;
    for (const auto& s : sections_) {
        // A blank line separates sections.
        if (!out.empty()) out += '\n';
        out += '[' + escape(s.name, "[]") + "]\n";
        // Values need no extra escapes because read splits each line at its first '='.
        for (const auto& [key, value] : s.entries) out += escape(key, "=[") + '=' + escape(value, "") + '\n';
    }
    return out;
}

const IniSection* IniDocument::find(std::string_view section) const {
    auto it = std::find_if(sections_.begin(), sections_.end(), [&](const IniSection& s) { return s.name == section; });
    return it == sections_.end() ? nullptr : &*it;
}

std::string IniDocument::value(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    if (const IniSection* s = find(section))
        for (const auto& [k, v] : s->entries)
            if (k == key) return v;
    return std::string(defaultValue);
}

IniSection& IniDocument::section(std::string_view name) {
    auto it = std::find_if(sections_.begin(), sections_.end(), [&](const IniSection& s) { return s.name == name; });
    if (it != sections_.end()) return *it;
    sections_.push_back(IniSection{std::string(name), {}});
    return sections_.back();
}

void IniDocument::set(std::string_view sectionName, std::string_view key, std::string_view value) {
    // A missing section is created; an existing key is overwritten in place and keeps its
    // position.
    auto& entries = section(sectionName).entries;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
    if (it != entries.end())
        it->second = value;
    else
        entries.emplace_back(std::string(key), std::string(value));
}

void IniDocument::remove(std::string_view name) {
    // Every section with that name goes, not just the first.
    std::erase_if(sections_, [&](const IniSection& s) { return s.name == name; });
}

void IniDocument::replace(std::string_view name, const std::vector<std::pair<std::string, std::string>>& entries) {
    remove(name);
    // With no entries the section simply stays removed.
    if (entries.empty()) return;
    IniSection& made = section(name);
    // A key given twice keeps its first place and its last value, as a file read back would.
    for (const auto& [key, value] : entries) set(made.name, key, value);
}

}  // namespace quorin
