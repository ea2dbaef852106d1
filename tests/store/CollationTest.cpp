/*
 * Checks that NoCaseCompare orders and equates texts exactly as SQLite's NOCASE collation does,
 * and that UpperAscii changes only ASCII letters. The first test stores each text with its list
 * position in an in-memory table and reads them back ordered by the collation and then by
 * position. It sets that order against a stable sort of the same positions by NoCaseCompare, then
 * asks SQLite whether each pair is equal under NOCASE and compares that answer with NoCaseCompare
 * returning zero.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Sqlite.h"
#include "store/Collation.h"

using namespace quorin;

// The merge must walk rows in exactly the order SQLite's NOCASE returns them.
TEST(Collation, NoCaseCompareGivesSqliteOrder) {
    // The list mixes case twins, the ASCII signs that lie between 'Z' and 'a' ('[', '^', '_',
    // '`'), a prefix of longer texts, the empty text and bytes above 0x7F. NOCASE folds only A-Z,
    // so "_" (0x5F) sorts before "A", which is compared as 0x61; unfolded, 'A' (0x41) would come
    // first.
    const std::vector<std::string> texts = {"C:\\",
                                            "C:\\A\\",
                                            "C:\\a\\",
                                            "C:\\A B\\",
                                            "C:\\AB\\",
                                            "C:\\A_\\",
                                            "C:\\A[\\",
                                            "C:\\A^\\",
                                            "C:\\A`\\",
                                            "C:\\A{\\",
                                            "C:\\Z\\",
                                            "C:\\z\\",
                                            "C:\\_\\",
                                            "C:\\~\\",
                                            "C:\\\xc3\x89T\xc3\x89\\",
                                            "C:\\\xc3\xa9t\xc3\xa9\\",
                                            "C:\\\xff\\",
                                            "C:\\A",
                                            "C:\\A\\B\\",
                                            "C:\\A'S\\",
                                            "C:\\A%\\",
                                            "",
                                            "A",
                                            "a",
                                            "Ab",
                                            "aB",
                                            "@",
                                            "[",
                                            "\x7f"};
    sqlite::Database db(":memory:", sqlite::OpenMode::Create);
    // Declaring the column COLLATE NOCASE makes ORDER BY s use that collation without naming it in
    // the query.
    db.exec("CREATE TABLE t (s TEXT COLLATE NOCASE, n INTEGER)");
    auto insert = db.prepare("INSERT INTO t VALUES (?, ?)");
    // The position goes into n so that texts NOCASE calls equal still come back in list order.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        insert.bind(1, texts[i]).bind(2, static_cast<std::int64_t>(i));
        insert.run();
    }
    // Ties (case variants) are broken by position on both sides, so the orders must match exactly.
    auto select = db.prepare("SELECT s FROM t ORDER BY s, n");
    std::vector<std::string> fromSqlite;
    while (select.step()) fromSqlite.emplace_back(select.text(0));

    std::vector<std::size_t> index(texts.size());
    for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
    // stable_sort keeps entries that compare equal, such as "A" and "a", in index order, which
    // matches the "n" part of ORDER BY s, n. Only the sign of NoCaseCompare is used.
    std::stable_sort(index.begin(), index.end(),
                     [&](std::size_t a, std::size_t b) { return NoCaseCompare(texts[a], texts[b]) < 0; });
    std::vector<std::string> ours;
    for (std::size_t i : index) ours.push_back(texts[i]);
    EXPECT_EQ(ours, fromSqlite);

    // Equality as the statements see it.
    auto equal = db.prepare("SELECT ? = ? COLLATE NOCASE");
    // Every ordered pair is tried, so 29 texts give 841 checks, each text against itself included.
    for (const auto& a : texts)
        for (const auto& b : texts) {
            equal.bind(1, a).bind(2, b);
            ASSERT_TRUE(equal.step());
            EXPECT_EQ(equal.integer(0) != 0, NoCaseCompare(a, b) == 0) << a << " / " << b;
            // Rearms the prepared statement so the next pair's bindings can be stepped.
            equal.reset();
        }
}

TEST(Collation, UpperAsciiKeepsOtherBytes) {
    EXPECT_EQ(UpperAscii("notepad.exe"), "NOTEPAD.EXE");
    // Tab, quote, space and bytes above 0x7F keep their values; only a-z are raised.
    EXPECT_EQ(UpperAscii("\xc3\xa9t\xc3\xa9 o'k\t\xff"), "\xc3\xa9T\xc3\xa9 O'K\t\xff");
}
