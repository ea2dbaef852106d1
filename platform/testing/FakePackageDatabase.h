/*
 * Answers every package query from public tables that a test fills in beforehand. Each answer is
 * worked out only from those tables, so what a test writes is exactly what it reads back. None of
 * these queries fails; a missing entry gives an empty or absent value instead.
 */
#pragma once
// Test double of the package database: tables of owners, recorded and current checksums, actions.
#include <map>
#include <string>
#include <vector>

#include "platform/PackageDatabase.h"

namespace quorin {

class FakePackageDatabase : public PackageDatabase {
public:
    Result<std::vector<std::string>> Owners(std::span<const std::string_view> paths) override {
        std::vector<std::string> out;
        for (std::string_view path : paths) {
            const auto at = owners.find(std::string(path));
            // One answer for each path, in the order given; "" for a path with no owner.
            out.push_back(at == owners.end() ? std::string() : at->second);
        }
        return out;
    }
    Result<std::vector<std::optional<std::string>>> RecordedMd5(std::span<const OwnedFile> files) override {
        std::vector<std::optional<std::string>> out;
        for (const OwnedFile& file : files) {
            const auto at = recorded.find(std::string(file.path));
            // nullopt when no checksum is recorded for that path, which tells it apart from an
            // empty checksum.
            out.push_back(at == recorded.end() ? std::nullopt : std::optional<std::string>(at->second));
        }
        return out;
    }
    std::optional<std::string> CurrentMd5(std::string_view path) override {
        const auto at = current.find(std::string(path));
        return at == current.end() ? std::nullopt : std::optional<std::string>(at->second);
    }
    Result<std::vector<PackageAction>> Actions(std::int64_t from, std::int64_t to) override {
        std::vector<PackageAction> out;
        for (const PackageAction& action : actions)
            if (action.utc >= from && action.utc <= to) out.push_back(action);
        return out;
    }
    std::vector<std::string> Records() const override { return records; }
    Result<std::vector<std::string>> FormerFiles(std::string_view package, std::string_view version) override {
        // Package "a" at version "1" is found under "a 1"; an unknown pair gives an empty list,
        // not a failure.
        const auto at = former.find(std::string(package) + " " + std::string(version));
        return at == former.end() ? std::vector<std::string>() : at->second;
    }

    std::map<std::string, std::string> owners, recorded, current;  // by path
    std::vector<PackageAction> actions;                            // oldest first
    std::map<std::string, std::vector<std::string>> former;        // by "PACKAGE VERSION"
    std::vector<std::string> records = {"/var/lib/dpkg/"};
};

}  // namespace quorin
