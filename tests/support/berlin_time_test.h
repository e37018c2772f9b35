#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Runs the test in a zone with daylight-saving changes, restoring the previous zone afterwards.
class BerlinTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = qgetenv("TZ");
        hadPrevious_ = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void TearDown() override {
        if (hadPrevious_) {
            qputenv("TZ", previous_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    QByteArray previous_;
    bool hadPrevious_ = false;
};
