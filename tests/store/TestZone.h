#pragma once
// Sets TZ for one test, with tzset, and puts the machine's zone back afterwards.
#include <cstdlib>
#include <ctime>
#include <string>

namespace quorin::test {

class TestZone {
public:
    explicit TestZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            had_ = true;
            old_ = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TestZone() {
        if (had_)
            ::setenv("TZ", old_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TestZone(const TestZone&) = delete;
    TestZone& operator=(const TestZone&) = delete;

private:
    bool had_ = false;
    std::string old_;
};

}  // namespace quorin::test
