#pragma once

#include "window/application.h"

#include <QTest>

// A test main that builds the program's own application, so that the error box, the title and the
// beep under test are the ones a user meets.
#define TAPPLICATION_TEST_MAIN(TestObject)                                                                             \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        TApplication application(argv[0]);                                                                             \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
