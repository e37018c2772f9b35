#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <ctime>
#include <optional>

// Puts the process in a zone with daylight-saving changes while it lives, restoring the previous zone after.
class ScopedBerlinTime {
public:
    ScopedBerlinTime() : previous_(qgetenv("TZ")), hadPrevious_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    ~ScopedBerlinTime() {
        if (hadPrevious_) {
            qputenv("TZ", previous_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    ScopedBerlinTime(const ScopedBerlinTime&) = delete;
    ScopedBerlinTime& operator=(const ScopedBerlinTime&) = delete;

private:
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// Runs the test in a zone with daylight-saving changes, restoring the previous zone afterwards.
class BerlinTimeTest : public ::testing::Test {
protected:
    void SetUp() override { zone_.emplace(); }
    void TearDown() override { zone_.reset(); }

private:
    std::optional<ScopedBerlinTime> zone_;
};
