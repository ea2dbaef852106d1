/*
 * Writes the result of a comparison as plain text, CSV, JSON or JSON lines. MakeCompareOutput
 * picks one writer, and the caller drives it in a fixed order: Begin with the heading, Add for
 * each change grouped by kind, AddNotCompared for each folder left out, then End. Every writer
 * streams straight into the given ostream and keeps only a little state. The JSON writer depends
 * on the call order, because it opens its arrays one after another in section order. The escaping
 * helpers for JSON and CSV and the UTC formatter are shared by the writers and also declared for
 * other callers.
 */
#include "compare/CompareOutput.h"
#include "compare/ChangeTexts.h"
#include "platform/Utf8.h"
#include "platform/VisibleText.h"

#include <chrono>
#include <cstdio>

namespace quorin {

// Names are matched exactly and are case-sensitive; any other name, "JSON" for one, gives nullopt.
std::optional<OutputFormat> ParseOutputFormat(std::string_view name) {
    if (name == "text") return OutputFormat::Text;
    if (name == "csv") return OutputFormat::Csv;
    if (name == "json") return OutputFormat::Json;
    if (name == "jsonl") return OutputFormat::JsonLines;
    return std::nullopt;
}

std::string JsonEscape(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const std::size_t n = Utf8SequenceLength(bytes, i);
        if (n == 0) {
            AppendHex(out, "\\udc", c);
            ++i;
            continue;
        }
        // JSON allows raw UTF-8 inside strings, so whole multi-byte sequences are copied
        // unchanged.
        if (n > 1) {
            out.append(bytes.substr(i, n));
            i += n;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20)
                    AppendHex(out, "\\u00", c);
                else
                    out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

std::string CsvField(std::string_view text) {
    // Text without a comma, quote, CR or LF is returned bare, spaces included. a"b becomes "a""b",
    // with the inner quote doubled and the whole field quoted.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string UtcText(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds moment{std::chrono::seconds(seconds)};
    // floor rounds toward the past, so a negative count lands on the day before: -1 gives
    // 1969-12-31T23:59:59Z, and the time of day is never negative.
    const sys_days day = floor<days>(moment);
    const year_month_day date(day);
    const hh_mm_ss time(moment - day);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

namespace {

// A JSON string, or null for a moment not known.
std::string JsonUtc(const std::optional<std::int64_t>& seconds) {
    return seconds ? "\"" + UtcText(*seconds) + "\"" : std::string("null");
}

// Only for SnapShots taken of different roots, so that every other output stays as it was.
std::string JsonRoots(const CompareHeading& h) {
    // Both roots are empty unless the SnapShots' roots differ, and then the object gains no root
    // keys.
    if (h.olderRoot.empty() && h.newerRoot.empty()) return {};
    return ", \"older_root\": \"" + JsonEscape(h.olderRoot) + "\", \"newer_root\": \"" + JsonEscape(h.newerRoot) + '"';
}

// `, "package": ..., "explained": ...` and `"why"` when there is a text; nothing when explaining did
// not run.
std::string JsonPackage(const Change& change) {
    // package is null when no package owns the file, and "why" appears only when there is a text.
    if (change.explained == Explained::NotAsked) return {};
    std::string out = ", \"package\": ";
    out += change.package.empty() ? std::string("null") : '"' + JsonEscape(change.package) + '"';
    out += change.explained == Explained::Yes ? ", \"explained\": true" : ", \"explained\": false";
    if (!change.why.empty()) out += ", \"why\": \"" + JsonEscape(change.why) + '"';
    return out;
}

// The kinds Add takes; the folders not compared come through AddNotCompared.
bool Written(ChangeKind kind) { return kind <= ChangeKind::Moved; }

class TextOutput : public CompareOutput {
public:
    TextOutput(std::ostream& out, PathForm paths) : out_(out), paths_(paths) {}
    void Begin(const CompareHeading&) override {}
    // Written stops NotCompared here, so the kind indexes marks within its four entries: New "+ ",
    // Deleted "- ", Modified "* ", Moved "> ".
    void Add(const Change& change) override {
        if (!Written(change.kind)) return;
        static constexpr const char* marks[] = {"+ ", "- ", "* ", "> "};
        out_ << marks[static_cast<int>(change.kind)] << VisibleText(Shown(change.path, change.real));
        if (change.kind == ChangeKind::Modified) out_ << '\t' << VisibleText(ChangeText(change));
        if (change.kind == ChangeKind::Moved) out_ << '\t' << VisibleText(Shown(change.toPath, change.toReal));
        // A reason is added to a change of any kind, after the other fields, as one more
        // tab-separated field.
        if (!change.why.empty()) out_ << '\t' << VisibleText(change.why);
        out_ << '\n';
    }
    void AddNotCompared(std::string_view put, std::string_view reason) override {
        // The heading comes once, before the first folder, after a blank line that sets it apart
        // from the changes.
        if (!notCompared_) out_ << "\nFolders not compared:\n";
        notCompared_ = true;
        out_ << "  " << VisibleText(put) << '\t' << VisibleText(reason) << '\n';
    }
    void End() override { out_.flush(); }

private:
    std::string_view Shown(std::string_view path, std::string_view real) const {
        // The real path is shown only in Real form and only when known; otherwise the stored path
        // is used.
        return paths_ == PathForm::Real && !real.empty() ? real : path;
    }

    std::ostream& out_;
    PathForm paths_;
    bool notCompared_ = false;
};

class CsvOutput : public CompareOutput {
public:
    explicit CsvOutput(std::ostream& out) : out_(out) {}
    // The columns after `real` came later: readers that know the first four keep working.
    // The package columns only where the changes carry them, so every other output stays as it was.
    void Begin(const CompareHeading& h) override {
        packages_ = h.packages;
        // Rows end in CRLF. The header has nine columns, or twelve when the heading says the
        // changes carry package fields.
        out_ << "kind,path,change,real,field,old,new,to_path,to_real" << (packages_ ? ",package,explained,why" : "")
             << "\r\n";
    }
    void Add(const Change& change) override {
        if (!Written(change.kind)) return;
        // KindName and FieldName are fixed words without commas, so they skip CsvField. For
        // anything but a modification, ChangeText and the field name are empty.
        out_ << KindName(change.kind) << ',' << CsvField(change.path) << ',' << CsvField(ChangeText(change)) << ','
             << CsvField(change.real) << ',' << FieldName(change.field) << ',' << CsvField(change.oldValue) << ','
             << CsvField(change.newValue) << ',' << CsvField(change.toPath) << ',' << CsvField(change.toReal);
        if (packages_) {
            // Indexed by Explained: NotAsked gives an empty field, No gives "no", Yes gives "yes".
            static constexpr const char* said[] = {"", "no", "yes"};
            out_ << ',' << CsvField(change.package) << ',' << said[static_cast<int>(change.explained)] << ','
                 << CsvField(change.why);
        }
        out_ << "\r\n";
    }
    // The reason stands in the change column.
    void AddNotCompared(std::string_view put, std::string_view reason) override {
        // The kind, path and reason fill three columns; the six commas leave real through to_real
        // empty to reach nine, and three more are added when the package columns exist.
        out_ << KindName(ChangeKind::NotCompared) << ',' << CsvField(put) << ',' << CsvField(reason) << ",,,,,,"
             << (packages_ ? ",,," : "") << "\r\n";
    }
    void End() override { out_.flush(); }

private:
    std::ostream& out_;
    bool packages_ = false;
};

// Streams one object; an array is opened when its first entry comes, and every array is written
// even when it stays empty. A file is an object with its path, and its real path when known.
class JsonOutput : public CompareOutput {
public:
    explicit JsonOutput(std::ostream& out) : out_(out) {}
    void Begin(const CompareHeading& h) override {
        // The object is left open, and End closes it after the arrays.
        out_ << "{\"drive\": \"" << JsonEscape(h.drive) << "\", \"older\": \"" << JsonEscape(h.older)
             << "\", \"newer\": \"" << JsonEscape(h.newer) << "\", \"older_utc\": " << JsonUtc(h.olderUtc)
             << ", \"newer_utc\": " << JsonUtc(h.newerUtc) << JsonRoots(h);
    }
    void Add(const Change& change) override {
        if (!Written(change.kind)) return;
        // Opens this kind's array, and any skipped ones before it, using the kind's value as the
        // section index: New 0 through Moved 3.
        Entry(static_cast<int>(change.kind));
        if (change.kind == ChangeKind::Moved) {
            out_ << "{\"from\": ";
            File(change.path, change.real);
            out_ << ", \"to\": ";
            File(change.toPath, change.toReal);
            out_ << JsonPackage(change) << '}';
            return;
        }
        out_ << "{\"path\": \"" << JsonEscape(change.path) << '"';
        if (!change.real.empty()) out_ << ", \"real\": \"" << JsonEscape(change.real) << '"';
        if (change.kind == ChangeKind::Modified)
            out_ << ", \"change\": \"" << JsonEscape(ChangeText(change)) << "\", \"field\": \""
                 << FieldName(change.field) << "\", \"old\": \"" << JsonEscape(change.oldValue) << "\", \"new\": \""
                 << JsonEscape(change.newValue) << '"';
        out_ << JsonPackage(change) << '}';
    }
    void AddNotCompared(std::string_view put, std::string_view reason) override {
        Entry(kNotCompared);
        out_ << "{\"path\": \"" << JsonEscape(put) << "\", \"reason\": \"" << JsonEscape(reason) << "\"}";
    }
    // With no changes at all, End writes every section as [], so the object still carries new,
    // deleted, modified, moved and not_compared.
    void End() override {
        OpenUpTo(kSections);
        out_ << "}\n";
        out_.flush();
    }

private:
    // The index after Moved, matching "not_compared" in names; kSections is one past the last
    // array.
    static constexpr int kNotCompared = 4;
    static constexpr int kSections = 5;
    void File(std::string_view path, std::string_view real) {
        out_ << "{\"path\": \"" << JsonEscape(path) << '"';
        if (!real.empty()) out_ << ", \"real\": \"" << JsonEscape(real) << '"';
        out_ << '}';
    }
    void Entry(int section) {
        OpenUpTo(section);
        out_ << (first_ ? "" : ", ");
        first_ = false;
    }
    // Closes the array in hand and opens (and closes, if skipped) those up to `section`.
    void OpenUpTo(int section) {
        static constexpr const char* names[] = {"new", "deleted", "modified", "moved", "not_compared"};
        // open_ only grows, so each array is opened exactly once. Calls must come in section
        // order, because an entry for an earlier section would go into the array in hand. From -1,
        // the first call opens "new" with no "]" before it. When open_ reaches kSections, the last
        // array is closed and nothing is opened.
        while (open_ < section) {
            if (open_ >= 0) out_ << "]";
            ++open_;
            if (open_ < kSections) out_ << ", \"" << names[open_] << "\": [";
            // Reset for each array, so its first entry gets no leading comma.
            first_ = true;
        }
    }

    std::ostream& out_;
    int open_ = -1;
    bool first_ = true;
};

// One object per change and line, each whole in itself, so that a line can be read alone: the
// drive and the SnapShots are repeated on every line. `real` is null where not known.
class JsonLinesOutput : public CompareOutput {
public:
    explicit JsonLinesOutput(std::ostream& out) : out_(out) {}
    void Begin(const CompareHeading& h) override {
        // Built once and written at the end of every line, closing brace and newline included.
        // Begin must come before any Add, or the lines would stay open.
        compared_ = ", \"drive\": \"" + JsonEscape(h.drive) + "\", \"older\": \"" + JsonEscape(h.older) +
                    "\", \"newer\": \"" + JsonEscape(h.newer) + "\", \"older_utc\": " + JsonUtc(h.olderUtc) +
                    ", \"newer_utc\": " + JsonUtc(h.newerUtc) + JsonRoots(h) + "}\n";
    }
    void Add(const Change& change) override {
        if (!Written(change.kind)) return;
        out_ << "{\"kind\": \"" << KindName(change.kind) << "\", \"path\": \"" << JsonEscape(change.path)
             << "\", \"real\": " << StringOrNull(change.real);
        if (change.kind == ChangeKind::Moved)
            out_ << ", \"to_path\": \"" << JsonEscape(change.toPath)
                 << "\", \"to_real\": " << StringOrNull(change.toReal);
        if (change.kind == ChangeKind::Modified)
            out_ << ", \"field\": \"" << FieldName(change.field) << "\", \"old\": \"" << JsonEscape(change.oldValue)
                 << "\", \"new\": \"" << JsonEscape(change.newValue) << '"';
        out_ << JsonPackage(change) << compared_;
    }
    void AddNotCompared(std::string_view put, std::string_view reason) override {
        out_ << "{\"kind\": \"" << KindName(ChangeKind::NotCompared) << "\", \"path\": \"" << JsonEscape(put)
             << "\", \"real\": null, \"reason\": \"" << JsonEscape(reason) << '"' << compared_;
    }
    void End() override { out_.flush(); }

private:
    static std::string StringOrNull(std::string_view text) {
        // Used for the optional paths, so an unknown path reads as null and never as "".
        return text.empty() ? std::string("null") : '"' + JsonEscape(text) + '"';
    }

    std::ostream& out_;
    std::string compared_;  // the end of every line
};

}  // namespace

// `paths` matters only to the text writer; the other forms write both paths.
std::unique_ptr<CompareOutput> MakeCompareOutput(OutputFormat format, std::ostream& out, PathForm paths) {
    switch (format) {
        case OutputFormat::Csv:
            return std::make_unique<CsvOutput>(out);
        case OutputFormat::Json:
            return std::make_unique<JsonOutput>(out);
        case OutputFormat::JsonLines:
            return std::make_unique<JsonLinesOutput>(out);
        case OutputFormat::Text:
            break;
    }
    // Text is reached both by its own case and by any value the switch doesn't list.
    return std::make_unique<TextOutput>(out, paths);
}

}  // namespace quorin
