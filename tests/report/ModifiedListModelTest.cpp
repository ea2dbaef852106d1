#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "report/ModifiedListModel.h"
#include "report/ReportImages.h"

using namespace quorin;

TEST(ModifiedList, GivesBackEveryTextAsAdded) {
    ReportImages images;
    ModifiedListModel list(images);
    const std::pair<std::string, std::string> rows[] = {
        {"C:\\A\\B.TXT", "Size changed from 10 to 20"},
        {"C:\\A\\C.TXT", "File last modified changed from 01/02/2024 10:00:00 to 02/02/2024 11:00:00"},
        {"C:\\B\\C.TXT", "Size changed from  to "},
        {"C:\\B\\", "Size changed from"},  // no room for the values: kept whole
        {"NOFOLDER", "something else"},
        {"C:\\\xC3\x89T\xC3\x89\\\xC3\x9C.TXT", ""},
    };
    for (const auto& [path, text] : rows) list.Append(path, text);
    list.Publish();
    ASSERT_EQ(list.rowCount(), int(std::size(rows)));
    for (int row = 0; row < list.rowCount(); ++row) {
        EXPECT_EQ(list.index(row, 0).data().toString().toStdString(), rows[row].first) << row;
        EXPECT_EQ(list.index(row, 1).data().toString().toStdString(), rows[row].second) << row;
        EXPECT_FALSE(list.index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    }
}

TEST(ModifiedList, RowsJoinTheViewInOneInsertionPerBatch) {
    ReportImages images;
    ModifiedListModel list(images);
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);

    for (int i = 0; i < 3; ++i) list.Append("C:\\A\\" + std::to_string(i), "Size changed from 1 to 2");
    EXPECT_EQ(list.rowCount(), 0);  // until the window serves its events
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.rowCount() == 3; }));
    EXPECT_EQ(inserted.count(), 1);

    constexpr int kMany = 100'000;
    for (int i = 0; i < kMany; ++i)
        list.Append("C:\\FOLDER" + std::to_string(i / 50) + "\\FILE" + std::to_string(i) + ".TXT",
                    "File last modified changed from 01/02/2024 10:00:00 to 02/02/2024 11:00:00");
    list.Publish();
    EXPECT_EQ(inserted.count(), 2);
    ASSERT_EQ(list.rowCount(), 3 + kMany);
    EXPECT_EQ(list.index(3 + kMany - 1, 0).data().toString(), QStringLiteral("C:\\FOLDER1999\\FILE99999.TXT"));
    // The queued publication finds nothing left to add.
    QCoreApplication::processEvents();
    EXPECT_EQ(inserted.count(), 2);
}
