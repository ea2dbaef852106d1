/*
 * Tests ModifiedListModel, the list of changed files. Each Change becomes a row whose columns show
 * the path and a sentence built from its field and values, and ChangeAt returns the record as it
 * came. Appended rows reach the view in batches, queued until the event loop runs or flushed at
 * once by Publish.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "report/ModifiedListModel.h"
#include "report/ReportImages.h"

using namespace quorin;

// Each row keeps its field and values, shows the sentence made from them, and gives the record
// back as it came, bytes unchanged; a file counts once however many rows it has.
TEST(ModifiedList, KeepsEachChangeAsAValue) {
    ReportImages images;
    ModifiedListModel list(images);
    const Change changes[] = {
        {.path = "C:\\A\\B.TXT", .real = "/a/b.txt", .field = ChangeField::Size, .oldValue = "10", .newValue = "1536"},
        {.path = "C:\\A\\B.TXT",
         .real = "/a/b.txt",
         .field = ChangeField::Modified,
         .oldValue = "01/02/2024 10:00:00",
         .newValue = "02.02.2024 11.00.00"},
        {.path = "C:\\B\\C.TXT", .field = ChangeField::Size},
        {.path = "NOFOLDER", .field = ChangeField::Permissions, .oldValue = "rw-r--r--", .newValue = "rwsr-xr-x"},
        {.path = "C:\\\xC3\x89T\xC3\x89\\\xC3\x9C.TXT",
         .field = ChangeField::Owner,
         .oldValue = "caf\xe9:staff",
         .newValue = "root:root"},
        {.path = "C:\\ETC\\APP.CONF",
         .field = ChangeField::Content,
         .oldValue = "45f8",
         .newValue = "7f0d",
         .contentOnly = true},
    };
    // 1536 bytes shows as 1536 / 1024 = 1.5 KiB. A row without values leaves both gaps empty, and
    // a content-only row names no values in its sentence.
    const char* shown[] = {
        "Size changed from 10 bytes to 1.5 KiB",
        "File last modified changed from 01/02/2024 10:00:00 to 02.02.2024 11.00.00",
        "Size changed from  to ",
        "Permissions changed from rw-r--r-- to rwsr-xr-x",
        "Owner changed from caf\\xe9:staff to root:root",
        "Content changed, size and date kept",
    };
    // The whole sentence, for a column too narrow to show it, and a size to the byte.
    const char* tips[] = {
        "Size changed from 10 bytes to 1,536 bytes", shown[1], shown[2], shown[3], shown[4], shown[5]};
    // A fixed English locale pins the '.' in 1.5 and the ',' in 1,536. The C locale is put back at
    // the end so later tests don't inherit this one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    list.Append(std::span(changes, 2));  // one file, two rows
    for (std::size_t i = 2; i < std::size(changes); ++i) list.Append(std::span(&changes[i], 1));
    list.Publish();
    ASSERT_EQ(list.rowCount(), int(std::size(changes)));
    // Six rows but five files, because the first two rows share one path.
    EXPECT_EQ(list.files(), 5);
    std::string path;
    for (int row = 0; row < list.rowCount(); ++row) {
        const Change& in = changes[row];
        // The real path where the comparison gave one.
        EXPECT_EQ(list.index(row, 0).data().toString().toStdString(), in.real.empty() ? in.path : in.real) << row;
        EXPECT_EQ(list.index(row, 1).data().toString().toStdString(), shown[row]) << row;
        EXPECT_EQ(list.index(row, 1).data(Qt::ToolTipRole).toString().toStdString(), tips[row]) << row;
        EXPECT_FALSE(list.index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        // The record comes back whole, with its bytes unchanged even where the sentence escaped a
        // byte.
        const Change out = list.ChangeAt(row, path);
        // kind comes back as Modified although none of these changes set it.
        EXPECT_EQ(out.kind, ChangeKind::Modified);
        EXPECT_EQ(out.path, in.path) << row;
        EXPECT_EQ(out.real, in.real) << row;
        EXPECT_EQ(out.field, in.field) << row;
        EXPECT_EQ(out.oldValue, in.oldValue) << row;
        EXPECT_EQ(out.newValue, in.newValue) << row;
        EXPECT_EQ(out.contentOnly, in.contentOnly) << row;
    }
    QLocale::setDefault(QLocale::c());
}

TEST(ModifiedList, RowsJoinTheViewInOneInsertionPerBatch) {
    ReportImages images;
    ModifiedListModel list(images);
    // The tester checks the model's consistency on every signal and stops the test on a fault.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);

    const auto append = [&](const std::string& path, ChangeField field) {
        const Change change{.path = path, .field = field, .oldValue = "1", .newValue = "2"};
        list.Append(std::span(&change, 1));
    };
    for (int i = 0; i < 3; ++i) append("C:\\A\\" + std::to_string(i), ChangeField::Size);
    EXPECT_EQ(list.rowCount(), 0);  // until the window serves its events
    // qWaitFor runs the event loop until the queued batch lands, and the three rows arrive in one
    // rowsInserted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.rowCount() == 3; }));
    EXPECT_EQ(inserted.count(), 1);

    constexpr int kMany = 100'000;
    for (int i = 0; i < kMany; ++i)
        append("C:\\FOLDER" + std::to_string(i / 50) + "\\FILE" + std::to_string(i) + ".TXT", ChangeField::Modified);
    // Publish adds the 100,000 pending rows at once, as the second insertion.
    list.Publish();
    EXPECT_EQ(inserted.count(), 2);
    ASSERT_EQ(list.rowCount(), 3 + kMany);
    // The last row is i = 99,999, whose folder is 99,999 / 50 = 1999.
    EXPECT_EQ(list.index(3 + kMany - 1, 0).data().toString(), QStringLiteral("C:\\FOLDER1999\\FILE99999.TXT"));
    // The queued publication finds nothing left to add.
    QCoreApplication::processEvents();
    EXPECT_EQ(inserted.count(), 2);
}
