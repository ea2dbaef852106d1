/*
 * Tests LockDrive, which gives one holder a drive's lock alone, and ShareDrive, which lets several
 * holders share it, both kept under a SnapshotStore folder. A refused request returns
 * StatusCode::Busy with a fixed message once its wait time runs out, calling the given callback
 * while it waits. A hold ends when the returned object is destroyed. fork is used to check that
 * the exclusion reaches another process too.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "store/DriveLock.h"
#include "tests/TempDir.h"

using namespace quorin;
using quorin::test::TempDir;

// The lock excludes a second holder in this process and in another, and goes with its holder.
TEST(DriveLock, OneHolderAtATimeAndTheOtherIsToldTheDriveIsBusy) {
    TempDir dir;
    SnapshotStore store(dir / "Data");
    // The holder sits in an optional so it can be destroyed mid-test to show the lock goes with
    // it.
    std::optional<Result<FileLock>> first;
    first.emplace(LockDrive(store, 'C'));
    ASSERT_TRUE(*first) << first->message();

    int waits = 0;
    // With 120 ms to wait the second request keeps trying and calls the callback at least once
    // before it reports Busy.
    auto second = LockDrive(
        store, 'C', [&] { ++waits; }, std::chrono::milliseconds(120));
    ASSERT_FALSE(second);
    EXPECT_EQ(second.code(), StatusCode::Busy);
    EXPECT_EQ(second.message(), "Drive C: is busy in another Quorin window or command");
    EXPECT_GT(waits, 0);
    // Locks are per drive letter, so D is free while C is held.
    EXPECT_TRUE(LockDrive(store, 'D', {}, std::chrono::milliseconds(0))) << "another drive is free";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child tries C without waiting and reports through its exit status: 0 only for Busy.
    // _exit leaves out the atexit handlers and stream flushing the child copied from the test
    // process.
    if (child == 0) ::_exit(LockDrive(store, 'C', {}, std::chrono::milliseconds(0)).code() == StatusCode::Busy ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process got the lock";

    first.reset();
    EXPECT_TRUE(LockDrive(store, 'C', {}, std::chrono::milliseconds(0))) << "the lock outlived its holder";
}

TEST(DriveLock, AFolderThatCannotHoldTheLockFileIsAFailureNotBusy) {
    TempDir dir;
    // Data is made a plain file, so no lock file can be created inside it; that error must not
    // look like Busy.
    dir.write("Data", "a file where the folder should be");
    auto lock = LockDrive(SnapshotStore(dir / "Data"), 'C', {}, std::chrono::milliseconds(0));
    ASSERT_FALSE(lock);
    EXPECT_NE(lock.code(), StatusCode::Busy);
}

// Comparisons share the lock with one another; a scan or a deletion has it alone.
TEST(DriveLock, ReadersShareTheLockThatAWriterHoldsAlone) {
    TempDir dir;
    SnapshotStore store(dir / "Data");
    ASSERT_TRUE(store.EnsureDriveFolder('C'));
    {
        auto reader = ShareDrive(store, 'C', {}, std::chrono::milliseconds(0));
        // Both the Result and the value it holds must test true.
        ASSERT_TRUE(reader && *reader) << reader.message();
        auto another = ShareDrive(store, 'C', {}, std::chrono::milliseconds(0));
        EXPECT_TRUE(another && *another) << another.message();
        auto writer = LockDrive(store, 'C', {}, std::chrono::milliseconds(0));
        EXPECT_EQ(writer.code(), StatusCode::Busy);
    }
    auto writer = LockDrive(store, 'C', {}, std::chrono::milliseconds(0));
    ASSERT_TRUE(writer);
    auto reader = ShareDrive(store, 'C', {}, std::chrono::milliseconds(0));
    // A writer shuts out readers with the same Busy message a reader gives a writer.
    EXPECT_EQ(reader.code(), StatusCode::Busy);
    EXPECT_EQ(reader.message(), "Drive C: is busy in another Quorin window or command");
}
