// Waiting in the widget tests for the state they expect, processing events meanwhile, with a
// gtest failure when it does not come. QTest's own QTRY_* macros report to QTest's log, which
// gtest does not read: a wait that timed out there ended the test as passed.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

// Until `condition` holds, for `timeout_ms` at most; fails the test and returns otherwise.
#define ASSERT_EVENTUALLY_WITHIN(condition, timeout_ms)                       \
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, (timeout_ms))) \
      << "waited for " #condition

#define ASSERT_EVENTUALLY(condition) ASSERT_EVENTUALLY_WITHIN(condition, 5000)

// Until `actual` equals `expected`; the failure prints both.
#define ASSERT_EVENTUALLY_EQ(actual, expected)                                  \
  do {                                                                          \
    if (!QTest::qWaitFor([&] { return (actual) == (expected); }, 5000)) {       \
      ASSERT_EQ(actual, expected) << "waited for " #actual " to be " #expected; \
    }                                                                           \
  } while (false)
