#pragma once
// An ordered INI text: sections and keys in write order. Pure parsing and printing, no files.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorin {

struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
};

class IniDocument {
public:
    // nullopt when the text is not a well-formed document (a damaged file).
    static std::optional<IniDocument> Parse(std::string_view text);
    // What can be kept of a damaged text: every line that parses, broken lines dropped.
    static IniDocument Salvage(std::string_view text);
    std::string Print() const;

    const IniSection* find(std::string_view section) const;
    // The key's value, or `defaultValue` when the section or the key is missing.
    std::string value(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    IniSection& section(std::string_view name);  // created at the end when missing
    void set(std::string_view section, std::string_view key, std::string_view value);
    void remove(std::string_view section);
    // The section with exactly these entries, made anew at the end; none when `entries` is empty.
    void replace(std::string_view section, const std::vector<std::pair<std::string, std::string>>& entries);

private:
    static IniDocument read(std::string_view text, bool& whole);

    std::vector<IniSection> sections_;
};

}  // namespace quorin
