#pragma once

#include <QString>

#include <gtest/gtest.h>

class HttpClient;
class QWidget;
class TestBackend;

// The client whose requests the screen waits for (the test's own; none: none is waited for).
void watchRequestsOf(HttpClient* client);

// The screen as a user waits for it before reading it or aiming at it: every request the client sent is
// answered, no spinner shows, no animation runs (a section folding, a strip scrolling to its day), and the
// layouts have run, so that nothing moves any more over a whole turn of the event loop.
//
// What keeps the windows shown from that state now ("GET /api/guests/ unanswered", "a spinner in
// \"guest_list\"", ...); empty when nothing does. Only the windows shown are looked at.
// `within` narrows the windows looked at to the one holding it (a sheet over a page that stays busy behind it
// until the sheet is answered).
QString screenBusyWith(const QWidget* within = nullptr);

// How many requests of the watched client wait for their answer now.
int unansweredRequestCount();

// The animation that runs in this window now (a section folding, a strip scrolling to its day), named by its
// widget; empty when none does. Endless ones (a spinner's) are left out.
QString animationRunningIn(const QWidget* window);

// Processes events until the screen is at rest as above and holds still over a turn of the event loop. False
// when it is not within the time (stretched under the sanitizers); `seen` then tells what it was still busy
// with.
bool waitForScreenAtRest(int timeoutMs = 20000, QString* seen = nullptr, const QWidget* within = nullptr);

// For a step: ASSERT_TRUE(screenAtRest()) fails naming what the screen was still busy with.
::testing::AssertionResult screenAtRest(int timeoutMs = 20000, const QWidget* within = nullptr);

// For a step that must send nothing (or nothing more): every request the watched client sent has reached the
// backend and is answered, except those the backend holds back, looked at after a whole turn of the event
// loop so that whatever the step posted has run. Counting the backend's requests then shows what the step
// sent. Fails naming the requests still out.
::testing::AssertionResult requestsAnswered(const TestBackend& backend, int timeoutMs = 20000);
